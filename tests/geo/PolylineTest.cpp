/*
 * Checks the encoded-polyline codec. The published three-point example must encode to its text and
 * decode back. Values round to five decimals, and empty input gives empty output. Each kind of
 * malformed text must fail in the polyline error domain without reading past its end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geo/Polyline.h"

namespace {

using platform::Coordinate;
namespace polyline = platform::polyline;

// The format's published example.
const std::vector<Coordinate> kExamplePoints{{38.5, -120.2}, {40.7, -120.95}, {43.252, -126.453}};
const std::string kExampleText = "_p~iF~ps|U_ulLnnqC_mqNvxq`@";

TEST(Polyline, ThreePointsEncodeToTheirTextAndBack) {
  EXPECT_EQ(polyline::encode(kExamplePoints), kExampleText);
  const auto decoded = polyline::decode(kExampleText);
  ASSERT_TRUE(decoded.ok());
  ASSERT_EQ(decoded.value().size(), kExamplePoints.size());
  // Points agree to 1e-9, far tighter than the 1e-5 step of the format, so any rounding slip of a
  // whole unit fails.
  for (std::size_t i = 0; i < kExamplePoints.size(); ++i) {
    EXPECT_NEAR(decoded.value()[i].latitude, kExamplePoints[i].latitude, 1e-9);
    EXPECT_NEAR(decoded.value()[i].longitude, kExamplePoints[i].longitude, 1e-9);
  }
}

TEST(Polyline, RoundsToFiveDecimalsAndHandlesEmptyAndExtremes) {
  EXPECT_EQ(polyline::encode({}), "");
  EXPECT_TRUE(polyline::decode("").ok());
  EXPECT_TRUE(polyline::decode("").value().empty());
  // 51.509981 rounds to 51.50998 and -0.133749 to -0.13375; the corners are the largest magnitudes
  // a coordinate can take.
  const std::vector<Coordinate> points{{51.509981, -0.133749}, {-90, -180}, {90, 180}, {0, 0}};
  const auto decoded = polyline::decode(polyline::encode(points));
  ASSERT_TRUE(decoded.ok());
  EXPECT_NEAR(decoded.value()[0].latitude, 51.50998, 1e-9);
  EXPECT_NEAR(decoded.value()[0].longitude, -0.13375, 1e-9);
  // The corners must come back exactly equal, not merely near.
  EXPECT_EQ(decoded.value()[1], (Coordinate{-90, -180}));
  EXPECT_EQ(decoded.value()[2], (Coordinate{90, 180}));
}

TEST(Polyline, BadTextIsRejectedWithoutReadingPastTheEnd) {
  const std::string cases[] = {
      kExampleText.substr(0, kExampleText.size() - 1),  // truncated mid-value
      "_p~iF",                                          // a latitude without a longitude
      "_p~iF~ps|U_",                                    // continuation bit on the last char
      std::string("_p~iF\x01ps|U"),                     // below the alphabet
      "_p~iF~ps|U\x7f\x7f",                             // above the alphabet
      "~~~~~~~~~~~~~~~~~~~~~~~~~~~?",                   // a value far too long
      "~~~~~~?~~~~~~?",                                 // in range as bits, but not on earth
  };
  // Each text is bad in the way noted beside it. The domain is read only after decode has refused,
  // so a wrong success is reported once and error() is never asked of it.
  for (const auto& text : cases) {
    const auto decoded = polyline::decode(text);
    EXPECT_FALSE(decoded.ok()) << text;
    if (!decoded.ok()) {
      EXPECT_EQ(decoded.error().domain, polyline::kErrorDomain);
    }
  }
}

}  // namespace
