#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tools/places-standin/QueryText.h"

namespace {

using standin::QueryParameters;

// Pairs keep their order and duplicates, + and percent escapes are decoded exactly once, and a
// name without = gets an empty value. A bad escape, a raw space, #, quote or non-ASCII byte makes
// the whole query refused.
TEST(QueryText, ReadsPairsInOrderAndRefusesWhatAQueryCannotCarryUnescaped) {
  struct Case {
    std::string raw;
    std::optional<QueryParameters> parameters;
  };
  const Case cases[] = {
      {"", QueryParameters{}},
      {"a=1&b=x,y", QueryParameters{{"a", "1"}, {"b", "x,y"}}},
      {"r=a%2Fb%20c%2Bd%25e%23%C3%B8", QueryParameters{{"r", "a/b c+d%e#\xC3\xB8"}}},
      {"r=a+b", QueryParameters{{"r", "a b"}}},
      {"r=%2541", QueryParameters{{"r", "%41"}}},  // decoded once only
      {"flag&r=", QueryParameters{{"flag", ""}, {"r", ""}}},
      {"r=1&r=2", QueryParameters{{"r", "1"}, {"r", "2"}}},
      {"r=%zz", std::nullopt},
      {"r=%4", std::nullopt},
      {"r=%", std::nullopt},
      {"r=a b", std::nullopt},
      {"r=a#b", std::nullopt},
      {"r=\xC3\xB8", std::nullopt},
      {"r=\"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(standin::parseQuery(c.raw), c.parameters) << c.raw;
}

// Masking goes by the decoded parameter name, so an escaped spelling of key is masked while
// monkey, and key text inside another value, are not; a bare key with no = is left alone.
TEST(QueryText, MasksOnlyTheKeysValue) {
  const std::pair<std::string, std::string> cases[] = {
      {"reference=a%26key%3Db&sensor=true&key=secret", "reference=a%26key%3Db&sensor=true&key=***"},
      {"key=one&k%65y=two&monkey=three", "key=***&k%65y=***&monkey=three"},
      {"key", "key"},
      {"key=", "key=***"},
      {"", ""},
  };
  for (const auto& [raw, masked] : cases) EXPECT_EQ(standin::withKeyMasked(raw), masked) << raw;
}

TEST(QueryText, NumbersAsClientsWriteThem) {
  using standin::CoordinateOrder;
  EXPECT_EQ(standin::coordinateText("51.50998,-0.1337", CoordinateOrder::latitudeFirst),
            (platform::Coordinate{51.50998, -0.1337}));
  EXPECT_EQ(standin::coordinateText("-0.1337,51.50998", CoordinateOrder::longitudeFirst),
            (platform::Coordinate{51.50998, -0.1337}));
  EXPECT_EQ(standin::coordinateText("1e-05,2", CoordinateOrder::latitudeFirst), (platform::Coordinate{1e-05, 2.0}));
  // A missing or extra part, infinity, NaN, hex, a leading space, or a value beyond its limit is
  // refused, and the order decides which limit applies, as 0,91 shows.
  for (const char* text : {"51.5", "51.5,", ",1", "inf,0", "nan,0", "0x1,0", "1,2,3", " 1,2", "91,0", "0,181"}) {
    EXPECT_FALSE(standin::coordinateText(text, CoordinateOrder::latitudeFirst)) << text;
  }
  EXPECT_FALSE(standin::coordinateText("0,91", CoordinateOrder::longitudeFirst));
  EXPECT_EQ(standin::wholeNumber("9000", 1, 50000), 9000);
  // Bounds are inclusive, and signs, decimals, exponents and values too large to hold are refused.
  for (const char* text : {"0", "50001", "", "-5", "+5", "9000.0", "1e3", "99999999999999999999"}) {
    EXPECT_FALSE(standin::wholeNumber(text, 1, 50000)) << text;
  }
}

}  // namespace
