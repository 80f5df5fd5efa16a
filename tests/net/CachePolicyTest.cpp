#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/CachePolicy.h"

namespace {

using platform::CachePolicy;
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr double kRequestTime = 1765800000.0;  // Mon, 15 Dec 2025 12:00:00 GMT

TEST(CachePolicy, ReadsHowLongAResponseStaysFresh) {
  struct Case {
    const char* name;
    Headers headers;
    bool storable;
    double freshSeconds;
  };
  const std::vector<Case> cases = {
      {"nothing said", {}, true, 0},
      {"max-age", {{"cache-control", "public, max-age=3600"}}, true, 3600},
      {"upper case, spaces, quotes", {{"cache-control", " Public ,  MAX-AGE = \"60\" "}}, true, 60},
      {"two fields, least max-age", {{"cache-control", "max-age=600"}, {"cache-control", "max-age=60"}}, true, 60},
      {"huge max-age", {{"cache-control", "max-age=99999999999999999999999"}}, true, 2147483648.0},
      {"unreadable max-age", {{"cache-control", "max-age=soon"}}, true, 0},
      {"negative max-age", {{"cache-control", "max-age=-5"}}, true, 0},
      {"no-cache", {{"cache-control", "max-age=600, no-cache"}}, true, 0},
      {"no-store", {{"cache-control", "no-store, max-age=600"}}, false, 600},
      {"max-age over expires",
       {{"cache-control", "max-age=60"}, {"expires", "Mon, 15 Dec 2025 13:00:00 GMT"}},
       true,
       60},
      {"expires after date",
       {{"date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"expires", "Sun, 06 Nov 1994 08:51:37 GMT"}},
       true,
       120},
      {"expires without date, on the request clock", {{"expires", "Mon, 15 Dec 2025 12:10:00 GMT"}}, true, 600},
      {"expires in the past", {{"expires", "Mon, 15 Dec 2025 11:00:00 GMT"}}, true, 0},
      {"unreadable expires", {{"expires", "0"}}, true, 0},
      {"age is taken off", {{"cache-control", "max-age=600"}, {"age", "100"}}, true, 500},
      {"age beyond the lifetime", {{"cache-control", "max-age=600"}, {"age", "900"}}, true, 0},
  };
  for (const auto& c : cases) {
    platform::HttpResponse response;
    response.headers = c.headers;
    const auto policy = CachePolicy::of(response, kRequestTime);
    EXPECT_EQ(policy.storable, c.storable) << c.name;
    EXPECT_DOUBLE_EQ(policy.freshSeconds, c.freshSeconds) << c.name;
  }
}

}  // namespace
