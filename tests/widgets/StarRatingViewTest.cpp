/*
 * Tests the star rating view. A rating is held to 0 … 5 and rounded by display mode: whole stars,
 * half stars or exact fraction. The setters keep rating and mode in range, and drawing fills the
 * right part of each star. Interface files set both properties, and a reference snapshot is
 * written. Drawing checks go through StarProbe, which renders one view on a panel at scale 2 and
 * samples pixels inside each star's frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Snapshot.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/Label.h"
#include "platform/widgets/InterfaceClasses.h"
#include "platform/widgets/StarRatingView.h"
#include "tests/support/TestOutput.h"

namespace {

using platform::Color;
using platform::Object;
using platform::Rect;
using platform::StarRatingView;

// NaN and both infinities must land at the ends: NaN and −∞ at 0, +∞ at 5.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Panel colour shared by the probe and the snapshot; the gap check compares against its channels.
const Color kPanel = Color::fromBytes(62, 92, 111, 0.9);

TEST(StarRatingView, ShownRatingByModeWithOutOfRangeValuesHeldAtTheEnds) {
  struct Case {
    double rating;
    int mode;
    double shown;
  };
  // Whole stars round 2.5 up to 3, and half stars go to the nearest half, so 2.2 gives 2.0 and 2.8
  // gives 3.0. A mode outside 0 … 2 is held at the ends: −3 acts as whole stars (4.3 → 4.0) and 9
  // as exact fraction (4.3 stays).
  const std::vector<Case> cases = {
      {2.3, StarRatingView::kWholeStars, 2.0},
      {2.5, StarRatingView::kWholeStars, 3.0},
      {2.3, StarRatingView::kHalfStars, 2.5},
      {2.2, StarRatingView::kHalfStars, 2.0},
      {2.8, StarRatingView::kHalfStars, 3.0},
      {2.3, StarRatingView::kExactFraction, 2.3},
      {-1.0, StarRatingView::kExactFraction, 0.0},
      {7.0, StarRatingView::kExactFraction, 5.0},
      {kNaN, StarRatingView::kExactFraction, 0.0},
      {kInfinity, StarRatingView::kHalfStars, 5.0},
      {-kInfinity, StarRatingView::kWholeStars, 0.0},
      {4.3, -3, 4.0},
      {4.3, 9, 4.3},
  };
  for (const auto& c : cases) {
    // The streamed rating and mode name the failing case.
    EXPECT_DOUBLE_EQ(platform::shownStarRating(c.rating, c.mode), c.shown) << c.rating << " mode " << c.mode;
  }
}

TEST(StarRatingView, RatingAndModeAreHeldWhenSet) {
  auto view = Object::make<StarRatingView>();
  // NaN is stored as 0 and 9 as 5; mode 2 is kExactFraction, and −1 is held at kWholeStars.
  view->setRating(kNaN);
  EXPECT_EQ(view->rating(), 0.0);
  view->setRating(9.0);
  EXPECT_EQ(view->rating(), 5.0);
  view->setDisplayMode(2);
  EXPECT_EQ(view->displayMode(), StarRatingView::kExactFraction);
  view->setDisplayMode(-1);
  EXPECT_EQ(view->displayMode(), StarRatingView::kWholeStars);
}

// Draws one view over the panel colour at scale 2 and tells, for points along
// the arms of each star (a fifth and four fifths of its width), whether they are gold.
class StarProbe {
 public:
  // The view sits at (5, 5) in a 130 x 30 panel, which is why filledAt and gapColour add 5 to star
  // frame positions.
  StarProbe(double rating, int mode) {
    auto panel = Object::make<platform::View>(Rect{0, 0, 130, 30});
    panel->setBackgroundColor(kPanel);
    view_ = Object::make<StarRatingView>(Rect{5, 5, 116, 20});
    view_->setDisplayMode(mode);
    view_->setRating(rating);
    panel->addSubview(view_);
    // At scale 2 each point is two pixels, so the samplers double every point position.
    image_ = platform::Snapshot::render(*panel, 2.0);
  }

  // Gold: strong red and green, little blue.
  bool filledAt(int star, double across) const {
    const Rect square = view_->starFrame(star);
    // The arms of the star lie a little above its middle.
    const double x = 5.0 + square.x() + square.width() * across;
    const double y = 5.0 + square.y() + square.height() * 0.45;
    // pixelAt takes whole pixels, so scaled positions are truncated: a point at x 17.3 samples
    // pixel 34.
    const Color c = image_->pixelAt(static_cast<int>(x * 2.0), static_cast<int>(y * 2.0));
    return c.red > 0.85 && c.green > 0.6 && c.blue < 0.3;
  }
  // The pixel between two stars: the panel alone.
  Color gapColour() const {
    const Rect square = view_->starFrame(0);
    // One point past the first star's right edge, at its vertical middle, where no star is drawn.
    const double x = 5.0 + square.maxX() + 1.0;
    return image_->pixelAt(static_cast<int>(x * 2.0), static_cast<int>((5.0 + square.midY()) * 2.0));
  }

 private:
  std::shared_ptr<StarRatingView> view_;
  platform::ImageRef image_;
};

TEST(StarRatingView, DrawsWholeHalfAndExactFractionsOfStars) {
  struct Case {
    double rating;
    int mode;
    // Per star: filled at a fifth, filled at four fifths of its width.
    std::vector<std::pair<bool, bool>> stars;
  };
  // Partial means filled at a fifth but not at four fifths, so the fill stops partway across the
  // star.
  const std::pair<bool, bool> full{true, true}, empty{false, false}, partial{true, false};
  // With half stars, 2.3 shows 2.5, so the third star is half filled, and 3.9 shows 4.0. In exact
  // mode, 1.3 fills the second star to 30 %, past the 0.2 sample but short of 0.8. 1.9 fills it to
  // 90 %, past both samples, and 1.1 fills it to 10 %, short of both.
  const std::vector<Case> cases = {
      {2.3, StarRatingView::kWholeStars, {full, full, empty, empty, empty}},
      {2.7, StarRatingView::kWholeStars, {full, full, full, empty, empty}},
      {2.3, StarRatingView::kHalfStars, {full, full, partial, empty, empty}},
      {3.9, StarRatingView::kHalfStars, {full, full, full, full, empty}},
      {1.3, StarRatingView::kExactFraction, {full, partial, empty, empty, empty}},
      {1.9, StarRatingView::kExactFraction, {full, full, empty, empty, empty}},
      {1.1, StarRatingView::kExactFraction, {full, empty, empty, empty, empty}},
      {-2.0, StarRatingView::kExactFraction, {empty, empty, empty, empty, empty}},
      {kNaN, StarRatingView::kExactFraction, {empty, empty, empty, empty, empty}},
      {12.0, StarRatingView::kExactFraction, {full, full, full, full, full}},
  };
  for (const auto& c : cases) {
    StarProbe probe(c.rating, c.mode);
    // Each case lists five stars, and c.stars is indexed up to kStarCount.
    for (int star = 0; star < StarRatingView::kStarCount; ++star) {
      EXPECT_EQ(probe.filledAt(star, 0.2), c.stars[star].first) << c.rating << " mode " << c.mode << " star " << star;
      EXPECT_EQ(probe.filledAt(star, 0.8), c.stars[star].second) << c.rating << " mode " << c.mode << " star " << star;
    }
  }
  // Between the stars the panel shows through unchanged (the snapshot's background is clear).
  const Color gap = StarProbe(5.0, StarRatingView::kWholeStars).gapColour();
  // A tolerance of 0.02 per channel leaves room for rounding in rendering.
  EXPECT_NEAR(gap.red, kPanel.red, 0.02);
  EXPECT_NEAR(gap.blue, kPanel.blue, 0.02);
  EXPECT_NEAR(gap.alpha, kPanel.alpha, 0.02);
}

TEST(StarRatingView, InterfaceFilesSetRatingAndDisplayMode) {
  // displayMode 2 in the file must arrive as kExactFraction.
  const nlohmann::json item = {
      {"class", "StarRatingView"}, {"frame", {0, 0, 100, 20}}, {"rating", 3.5}, {"displayMode", 2}};
  platform::Decoder decoder(item, "Panel", "stars");
  // Classes must be registered before find looks StarRatingView up by name in the shared registry.
  platform::widgets::registerInterfaceClasses();
  auto make = platform::ClassRegistry::shared().find("StarRatingView");
  ASSERT_TRUE(make);
  auto view = std::dynamic_pointer_cast<StarRatingView>(make(decoder));
  ASSERT_TRUE(view);
  EXPECT_FALSE(decoder.error());
  // Every key except "class" must have been read by the view's decoding, so none of the item is
  // ignored.
  EXPECT_TRUE(decoder.unreadKeys({"class"}).empty());
  EXPECT_EQ(view->rating(), 3.5);
  EXPECT_EQ(view->displayMode(), StarRatingView::kExactFraction);
  // A decoded rating view is expected not to take touches.
  EXPECT_FALSE(view->isUserInteractionEnabled());
}

// Ratings in rows, the three display settings in columns, on the panel
// colour; written for a look at scale 2.
TEST(StarRatingView, SnapshotOfRatingsInTheThreeSettings) {
  const std::vector<double> ratings = {0.0, 1.0, 1.5, 2.3, 3.75, 4.5, 5.0, -1.0, 8.0};
  // One 26-point row per rating below a 30-point title strip: 30 + 26 × 9 = 264 points tall.
  auto panel = Object::make<platform::View>(Rect{0, 0, 380, 30.0 + 26.0 * ratings.size()});
  panel->setBackgroundColor(kPanel);
  panel->layer()->setCornerRadius(4.0);
  const char* titles[] = {"whole (0)", "half (1)", "exact (2)"};
  for (int mode = 0; mode < 3; ++mode) {
    auto title = Object::make<platform::Label>(Rect{50.0 + mode * 110.0, 4, 100, 20});
    title->setText(titles[mode]);
    title->setTextColor(Color::whiteColor());
    panel->addSubview(title);
  }
  for (std::size_t row = 0; row < ratings.size(); ++row) {
    const double y = 30.0 + 26.0 * row;
    auto label = Object::make<platform::Label>(Rect{6, y, 44, 20});
    // to_string prints six decimals, so keeping four characters turns "3.750000" into "3.75" and
    // "-1.000000" into "-1.0".
    label->setText(std::to_string(ratings[row]).substr(0, 4));
    label->setTextColor(Color::whiteColor());
    panel->addSubview(label);
    for (int mode = 0; mode < 3; ++mode) {
      auto stars = Object::make<StarRatingView>(Rect{50.0 + mode * 110.0, y, 100, 20});
      stars->setDisplayMode(mode);
      stars->setRating(ratings[row]);
      panel->addSubview(stars);
    }
  }
  const auto path = testing_support::testOutputFolder() / "star-rating-view.png";
  // The output folder may not exist yet on a fresh run.
  std::filesystem::create_directories(path.parent_path());
  // writePng is expected to return a false value on success; the PNG stays in the output folder so
  // it can be looked at.
  ASSERT_FALSE(platform::Snapshot::writePng(*panel, path, 2.0));
}

}  // namespace
