#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geo/Geodesic.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PhotoPicture.h"

namespace {

// True only when text holds each of the eight characters + / ? & = % # and space, and also at
// least one byte of 0x80 or above, as UTF-8 beyond ASCII has; an all-ASCII text such as "a+/?&=%#
// " fails the second loop.
bool hasEveryAwkwardCharacter(const std::string& text) {
  for (const char c : std::string("+/?&=%# ")) {
    if (text.find(c) == std::string::npos) return false;
  }
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

TEST(FixturePlaces, EveryCategoryHasADozenPlacesWithinNineKilometres) {
  std::map<std::string, int> near;
  for (const auto& place : standin::fixturePlaces()) {
    // Distances are in metres, so 9000.0 is the nine kilometres of the test name; places farther
    // out are not counted at all.
    if (platform::geodesicDistance(standin::kDemoLocation, place.coordinate) <= 9000.0) ++near[place.category];
  }
  // near[key] creates a zero entry for a category that has no near place, so a missing category
  // fails below rather than being skipped.
  ASSERT_EQ(standin::categoryKeys().size(), 12u);
  for (const auto& key : standin::categoryKeys()) EXPECT_GE(near[key], 12) << key;
}

// Degrees from north, as a compass reads them, from the demo location to `to`.
double bearingTo(platform::Coordinate to) {
  // Flat approximation near the demo location: 111320 metres per degree of latitude, with east
  // scaled by the cosine of the latitude because meridians converge.
  const double north = (to.latitude - standin::kDemoLocation.latitude) * 111320.0;
  const double east = (to.longitude - standin::kDemoLocation.longitude) * 111320.0 *
                      std::cos(standin::kDemoLocation.latitude * M_PI / 180.0);
  // atan2(east, north) measures clockwise from north, and adding 360 before fmod folds the result
  // into [0, 360): a place due west gives -90, which becomes 270.
  return std::fmod(std::atan2(east, north) * 180.0 / M_PI + 360.0, 360.0);
}

TEST(FixturePlaces, EveryCategoryShowsOnTheFirstMapAndStacksInOneDirection) {
  for (const auto& key : standin::categoryKeys()) {
    int inStartView = 0;
    std::vector<double> cluster;  // distances of the places within 6 degrees of north
    for (const auto& place : standin::fixturePlaces()) {
      if (place.category != key) continue;
      const double distance = platform::geodesicDistance(standin::kDemoLocation, place.coordinate);
      // 600 m stands for what the first map view covers, and each category needs three places
      // there.
      if (distance <= 600.0) ++inStartView;
      const double bearing = bearingTo(place.coordinate);
      // min(bearing, 360 - bearing) is the angle either side of north, so 354 degrees counts as 6
      // and is kept, while 8 degrees is left out.
      if (std::min(bearing, 360.0 - bearing) <= 6.0) cluster.push_back(distance);
    }
    EXPECT_GE(inStartView, 3) << key;
    ASSERT_GE(cluster.size(), 5u) << key;
    std::sort(cluster.begin(), cluster.end());
    // After sorting, front is the nearest place in the northward column and back is the farthest,
    // so the column must reach from under 500 m to beyond 4 km.
    EXPECT_LT(cluster.front(), 500.0) << key;
    EXPECT_GT(cluster.back(), 4000.0) << key;
  }
}

TEST(FixturePlaces, ReferencesAreUniqueFoundAgainAndFullOfCharactersAQueryMustEscape) {
  std::set<std::string> pictures;
  for (const auto& place : standin::fixturePlaces()) {
    EXPECT_TRUE(hasEveryAwkwardCharacter(place.reference)) << place.reference;
    // Lookups must return the very object in the fixture list, compared by address, not an equal
    // copy.
    EXPECT_EQ(standin::placeWithReference(place.reference), &place);
    for (const auto& photo : place.photos) {
      EXPECT_TRUE(hasEveryAwkwardCharacter(photo.reference)) << photo.reference;
      EXPECT_EQ(standin::photoWithReference(photo.reference), &photo);
      EXPECT_EQ(standin::photoWithPictureId(photo.pictureId), &photo);
      // set::insert reports false for a picture id already seen, so each picture id is unique
      // across all places.
      EXPECT_TRUE(pictures.insert(photo.pictureId).second);
    }
  }
  EXPECT_EQ(standin::placeWithReference(""), nullptr);
  // Places and photos are looked up separately, so a place's reference finds no photo.
  EXPECT_EQ(standin::photoWithReference(standin::fixturePlaces().front().reference), nullptr);
}

TEST(FixturePlaces, NamesAndRatingsCoverEveryKindAReaderMeets) {
  std::set<std::string> kinds;
  for (const auto& place : standin::fixturePlaces()) {
    // Any byte of 0x80 or above marks a name with UTF-8 beyond ASCII.
    for (const char c : place.name) {
      if (static_cast<unsigned char>(c) >= 0x80) kinds.insert("name beyond ASCII");
    }
    if (place.name.find('\'') != std::string::npos) kinds.insert("name with apostrophe");
    if (place.name.find('&') != std::string::npos) kinds.insert("name with ampersand");
    const auto& rating = place.rating;
    // Ratings and counts are JSON values, so a kind can be no value at all, a whole number, a
    // fraction, or a number out of range; one place may add several kinds.
    if (rating.is_null()) kinds.insert("no rating");
    if (rating.is_number_integer()) kinds.insert("whole rating");
    if (rating.is_number_float()) kinds.insert("fractional rating");
    if (rating.is_number() && (rating.get<double>() < 0.0 || rating.get<double>() > 5.0))
      kinds.insert("rating out of range");
    const auto& count = place.userRatingsTotal;
    if (count.is_null()) kinds.insert("no count");
    if (count.is_number_integer() && count.get<long>() >= 0) kinds.insert("whole count");
    // Floats from 1e18 up are left out here so the huge count falls only under the beyond-64-bits
    // kind, since 9.3e18 is above the largest signed 64-bit value of about 9.22e18.
    if (count.is_number_float() && count.get<double>() < 1e18) kinds.insert("fractional count");
    if (count.is_number() && count.get<double>() < 0.0) kinds.insert("negative count");
    if (count.is_number() && count.get<double>() > 9.3e18) kinds.insert("count beyond 64 bits");
    if (place.photos.empty()) kinds.insert("no photo");
    if (place.photos.size() > 1) kinds.insert("several photos");
    if (!place.openNow) kinds.insert("no opening hours");
  }
  // Fifteen distinct kind names are inserted above, so every kind must occur in at least one
  // place; the message prints the kinds that were found.
  EXPECT_EQ(kinds.size(), 15u) << ::testing::PrintToString(kinds);
}

TEST(PhotoPicture, IsAJpegOfTheAskedWidthAndDependsOnTheName) {
  struct Case {
    int asked;
    int width;
  };
  // Widths are clamped: 0 becomes 1 and 5000 becomes kMaximumPhotoWidth, while 40 and 400 are kept
  // as asked.
  for (const auto& c : {Case{40, 40}, Case{400, 400}, Case{0, 1}, Case{5000, standin::kMaximumPhotoWidth}}) {
    const std::string jpeg = standin::photoJpeg("p1x2x0", c.asked);
    // The first three bytes must be those every JPEG file begins with.
    ASSERT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF") << c.asked;
    const auto image =
        platform::Image::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()));
    ASSERT_TRUE(image) << c.asked;
    EXPECT_EQ(image->pixelWidth(), c.width);
    // Height is three quarters of the width and at least 1: 40 gives 30, 400 gives 300, and width
    // 1 gives 0, which is raised to 1.
    EXPECT_EQ(image->pixelHeight(), std::max(1, c.width * 3 / 4));
  }
  // The same name and width give identical bytes, while another picture name gives different
  // bytes.
  EXPECT_EQ(standin::photoJpeg("p1x2x0", 40), standin::photoJpeg("p1x2x0", 40));
  EXPECT_NE(standin::photoJpeg("p1x2x1", 40), standin::photoJpeg("p1x2x0", 40));
}

TEST(PhotoPicture, SnapshotOfAPhotoInAnImageView) {
  const std::string jpeg = standin::photoJpeg("p0x0x1", 400);
  auto view = platform::View::make<platform::ImageView>(platform::Rect{0, 0, 200, 150});
  view->setImage(
      platform::Image::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size())));
  const auto path = testing_support::makeTestFolder("photo-picture") / "photo.png";
  EXPECT_FALSE(platform::Snapshot::writePng(*view, path, 2.0));
  const auto written = platform::Image::fromFile(path);
  ASSERT_TRUE(written);
  // A 200-point-wide view snapshotted at scale 2.0 must yield a PNG 400 pixels wide.
  EXPECT_EQ(written->pixelWidth(), 400);
}

}  // namespace
