#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/geo/Location.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PhotoImage.h"

namespace {

TEST(FixturePlaces, EveryCategoryHasADozenPlacesWithinNineKilometres) {
  std::map<std::string, int> near;
  for (const auto& place : standin::fixturePlaces()) {
    if (platform::geodesicDistance(standin::kDemoLocation, place.coordinate) <= 9000.0) ++near[place.category];
  }
  ASSERT_EQ(standin::categoryKeys().size(), 12u);
  for (const auto& key : standin::categoryKeys()) EXPECT_GE(near[key], 12) << key;
}

TEST(FixturePlaces, ReferencesAreUniqueAndTheSetVariesItsOptionalValues) {
  std::set<std::string> references;
  int withoutRating = 0;
  int withoutPhotos = 0;
  int withoutHours = 0;
  int withoutWebsite = 0;
  for (const auto& place : standin::fixturePlaces()) {
    EXPECT_TRUE(references.insert(place.reference).second);
    EXPECT_FALSE(place.name.empty());
    EXPECT_EQ(place.types.front(), place.category);
    withoutRating += place.rating ? 0 : 1;
    withoutPhotos += place.photoReferences.empty() ? 1 : 0;
    withoutHours += place.openNow ? 0 : 1;
    withoutWebsite += place.website.empty() ? 1 : 0;
  }
  EXPECT_GT(withoutRating, 0);
  EXPECT_GT(withoutPhotos, 0);
  EXPECT_GT(withoutHours, 0);
  EXPECT_GT(withoutWebsite, 0);
}

TEST(PhotoImage, IsAPngOfTheAskedWidthAndDependsOnTheReference) {
  const std::string png = standin::photoPng("CnRtA", 40);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(png[i])); };
  EXPECT_EQ((byteAt(16) << 24) | (byteAt(17) << 16) | (byteAt(18) << 8) | byteAt(19), 40u);  // IHDR width
  EXPECT_EQ(standin::photoPng("CnRtA", 40), png);
  EXPECT_NE(standin::photoPng("CnRtB", 40), png);
}

}  // namespace
