/*
 * Works out a response's cache policy from its header fields. Every Cache-Control field is split
 * into comma-separated directives, whose names are compared in lower case. The helpers trim
 * blanks, read delta-seconds and read HTTP dates through curl_getdate.
 */
#include "platform/net/CachePolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // A text of only blanks becomes empty.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A count of seconds written as digits (optionally quoted); absent otherwise.
// Counts beyond the integer range are held at its end.
std::optional<double> deltaSeconds(std::string_view text) {
  text = trimmed(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return 2147483648.0;
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<double>(value);
}

std::optional<double> httpDate(const std::string& text) {
  const time_t seconds = curl_getdate(text.c_str(), nullptr);
  // curl_getdate gives -1 for a date it cannot read.
  if (seconds == -1) return std::nullopt;
  return static_cast<double>(seconds);
}

}  // namespace

CachePolicy CachePolicy::of(const HttpResponse& response, double requestTime) {
  CachePolicy policy;
  std::optional<double> maxAge;
  bool noCache = false;
  bool unreadable = false;
  for (const auto& [name, value] : response.headers) {
    if (name != "cache-control") continue;
    std::string_view rest = value;
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      const std::string_view directive = trimmed(rest.substr(0, comma));
      // The last directive has no comma after it, so the rest is then empty.
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      const auto equals = directive.find('=');
      const std::string directiveName = lowerCase(trimmed(directive.substr(0, equals)));
      if (directiveName == "no-store") policy.storable = false;
      if (directiveName == "no-cache") noCache = true;
      if (directiveName == "max-age") {
        const auto seconds =
            equals == std::string_view::npos ? std::nullopt : deltaSeconds(directive.substr(equals + 1));
        if (seconds) {
          // Several max-age values keep the smallest, e.g. "max-age=60, max-age=30" gives 30.
          maxAge = maxAge ? std::min(*maxAge, *seconds) : *seconds;
        } else {
          // A max-age without "=" or with non-digits makes the whole response stale, even when
          // another max-age could be read.
          unreadable = true;
        }
      }
    }
  }

  double fresh = 0.0;
  if (noCache || unreadable) {
    fresh = 0.0;
  } else if (maxAge) {
    fresh = *maxAge;
  } else if (const auto expiresText = response.header("expires")) {
    // An Expires date that cannot be read means "already expired".
    const auto expires = httpDate(*expiresText);
    const auto dateText = response.header("date");
    const auto date = dateText ? httpDate(*dateText) : std::nullopt;
    // Expires 1000 seconds after Date gives 1000; with no readable Date, the request time stands
    // in for it.
    if (expires) fresh = *expires - (date ? *date : requestTime);
  }
  if (const auto ageText = response.header("age")) {
    // Age counts time already spent in caches, e.g. max-age=300 with Age 100 leaves 200.
    if (const auto age = deltaSeconds(*ageText)) fresh -= *age;
  }
  // A past Expires or a large Age, e.g. max-age=300 with Age 400, ends at 0, not below.
  policy.freshSeconds = std::max(0.0, fresh);
  return policy;
}

}  // namespace platform
