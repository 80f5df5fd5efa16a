/*
 * Checks URL parsing, query-value escaping and normalised URL parts against fixed cases.
 * Url::parse is expected to accept only absolute http and https URLs made of well-formed ASCII.
 * percentEncodedQueryValue should always give text that Url::parse accepts. UrlParts should bring
 * scheme, host and port to one form, so that origin and loopback checks give the same answer for
 * equal destinations however they are written.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/net/PercentEncoding.h"
#include "platform/net/Url.h"
#include "platform/net/UrlParts.h"

namespace {

TEST(Url, AcceptsAbsoluteHttpAndHttpsUrlsOnly) {
  struct Case {
    const char* text;
    bool valid;
  };
  // An empty query value, as in key= or reference=, still makes a valid URL.
  const Case cases[] = {
      {"https://127.0.0.1:8080/maps/api/place/nearbysearch/json?location=51.5,-0.12&radius=9000&key=", true},
      {"http://localhost/a?b=c%20d", true},
      {"https://host/details/json?reference=&sensor=true&key=abc", true},
      {"", false},
      {"nearbysearch/json?location=1,2", false},    // no scheme
      {"ftp://host/file", false},                   // not http
      {"file:///etc/passwd", false},                // not http
      {"https://host/a b", false},                  // a space
      {"https://host/a?types=gas station", false},  // a space in a value
      {"https://host/a?x=%zz", false},              // a broken escape
      {"https://host/a?x=%4", false},               // a cut escape
      {"https://host/a?x={1}", false},              // braces
      {"https://host/a?x=\"q\"", false},            // quotes
      {"https://host/\xC3\xA9", false},             // bytes outside ASCII
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Url::parse(c.text).has_value(), c.valid) << c.text;
  }
  // text() gives the input back unchanged, escapes included.
  EXPECT_EQ(platform::Url::parse("http://localhost/a?b=c%20d")->text(), "http://localhost/a?b=c%20d");
}

TEST(PercentEncoding, EscapesEverythingButUnreservedCharacters) {
  EXPECT_EQ(platform::percentEncodedQueryValue("CnRy-_.~09az"), "CnRy-_.~09az");
  EXPECT_EQ(platform::percentEncodedQueryValue("a b&c=d"), "a%20b%26c%3Dd");
  EXPECT_EQ(platform::percentEncodedQueryValue("#+/?%"), "%23%2B%2F%3F%25");
  // Non-ASCII input is escaped byte by byte with uppercase hex.
  EXPECT_EQ(platform::percentEncodedQueryValue("\xC3\xA9"), "%C3%A9");
  EXPECT_EQ(platform::percentEncodedQueryValue(""), "");
  // An escaped value always makes a well-formed URL.
  EXPECT_TRUE(platform::Url::parse("https://h/p?r=" + platform::percentEncodedQueryValue("x y\"{}|\\^`<>")));
}

// Parts come out in one plain form, so that comparing them compares what
// the requests will reach.
TEST(UrlParts, HostsAndPortsComeOutInOnePlainForm) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    const char* port;
    bool loopback;
  };
  // Default ports are filled in, schemes and hosts are lowercased, short and single-number IPv4
  // forms are expanded, and IPv6 is compressed inside brackets.
  const Case cases[] = {
      {"HTTP://127.1/a", "http", "127.0.0.1", "80", true},
      {"http://2130706433:8080", "http", "127.0.0.1", "8080", true},
      {"http://[0:0:0:0:0:0:0:1]", "http", "[::1]", "80", true},
      {"https://LocalHost", "https", "localhost", "443", true},
      {"http://127.0.0.1.example.com", "http", "127.0.0.1.example.com", "80", false},
      {"https://[::2]:8443", "https", "[::2]", "8443", false},
  };
  for (const auto& c : cases) {
    const auto parts = platform::UrlParts::of(c.url);
    ASSERT_TRUE(parts) << c.url;
    EXPECT_EQ(parts->scheme, c.scheme) << c.url;
    EXPECT_EQ(parts->host, c.host) << c.url;
    EXPECT_EQ(parts->port, c.port) << c.url;
    EXPECT_EQ(platform::isLoopbackHost(parts->host), c.loopback) << c.url;
  }
  const auto implicit = platform::UrlParts::of("http://127.0.0.1/");
  // Same origin despite the explicit default port and the short host form.
  EXPECT_TRUE(implicit->sameOrigin(*platform::UrlParts::of("http://127.1:80/other")));
  EXPECT_FALSE(implicit->sameOrigin(*platform::UrlParts::of("http://127.0.0.1:81/")));
  // The scheme differs, so the origins differ even with the same host and port.
  EXPECT_FALSE(implicit->sameOrigin(*platform::UrlParts::of("https://127.0.0.1:80/")));
  EXPECT_TRUE(platform::UrlParts::of("https://u:p@h/")->hasUserInfo);

  // ofOrigin accepts scheme, host and port with nothing after them, not even an empty path, query,
  // fragment or user part.
  EXPECT_TRUE(platform::UrlParts::ofOrigin("https://h:444"));
  for (const char* notOnlyAnOrigin : {"https://h/", "https://h/p", "https://h?", "https://h#", "https://@h", "h"}) {
    EXPECT_FALSE(platform::UrlParts::ofOrigin(notOnlyAnOrigin)) << notOnlyAnOrigin;
  }
}

}  // namespace
