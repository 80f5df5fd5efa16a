#include <cmath>

#include <gtest/gtest.h>

#include "app/screens/AppClasses.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/PanelStyle.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Label.h"
#include "platform/widgets/StarRatingView.h"
#include "tests/app/screens/SnapshotFolder.h"
#include "tests/support/ManualTime.h"

namespace {

TEST(PanelStyle, PanelColourAndCornerRadius) {
  auto panel = platform::View::make<platform::View>(platform::Rect{0, 0, 10, 10});
  app::stylePanel(*panel);
  EXPECT_EQ(panel->layer()->backgroundColor(), (platform::Color{62 / 255.0, 92 / 255.0, 111 / 255.0, 0.9}));
  EXPECT_EQ(panel->layer()->cornerRadius(), 4.0);
}

class MarkerInfoSnapshot : public testing_support::ManualTimeTest {};

TEST_F(MarkerInfoSnapshot, AFilledWindowReadsAtPhoneScale) {
  app::registerAppClasses();
  auto window = platform::Object::make<app::MarkerCustomInfo>()->loadView();
  ASSERT_NE(window, nullptr);
  app::stylePanel(*window);
  window->lblTitle.lock()->setText("Monmouth Coffee Company Covent Garden");
  window->lblClose.lock()->setText("Open");
  window->lblDistance.lock()->setText("Total User Rating: 1287");
  window->ratingView.lock()->setDisplayMode(app::kRatingDisplayMode);
  window->ratingView.lock()->setRating(4.4);
  const auto picture = platform::Snapshot::render(*window, screens_test::kSnapshotScale);
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(platform::Snapshot::writePng(*picture, screens_test::snapshotFolder() / "marker-info.png"));

  // Pixels of the picture within `frame` (points) that `matches` accepts.
  const auto count = [&](platform::Rect frame, auto matches) {
    int found = 0;
    const double scale = screens_test::kSnapshotScale;
    for (int y = static_cast<int>(frame.minY() * scale); y < static_cast<int>(frame.maxY() * scale); ++y) {
      for (int x = static_cast<int>(frame.minX() * scale); x < static_cast<int>(frame.maxX() * scale); ++x) {
        found += matches(picture->pixelAt(x, y)) ? 1 : 0;
      }
    }
    return found;
  };
  const auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
  // The panel colour between the photo and the texts.
  const platform::Color gap = picture->pixelAt(108 * 2, 60 * 2);
  EXPECT_TRUE(near(gap.red, 62 / 255.0) && near(gap.green, 92 / 255.0) && near(gap.blue, 111 / 255.0))
      << gap.red << " " << gap.green << " " << gap.blue;
  EXPECT_NEAR(gap.alpha, 0.9, 0.01);
  // White title text on two lines, gold stars, the orange direction button, a photo that is not the panel.
  const auto white = [](const platform::Color& c) { return c.red > 0.9 && c.green > 0.9 && c.blue > 0.9; };
  EXPECT_GT(count({114, 8, 158, 18}, white), 40);
  EXPECT_GT(count({114, 27, 158, 19}, white), 40);
  EXPECT_GT(count({114, 86, 76, 14}, [](const platform::Color& c) { return c.red > 0.8 && c.blue < 0.3; }), 60);
  EXPECT_GT(count({198, 80, 74, 26}, [&](const platform::Color& c) {
              return near(c.red, 239 / 255.0) && near(c.green, 91 / 255.0) && near(c.blue, 48 / 255.0);
            }),
            1000);
  EXPECT_GT(count({8, 8, 96, 96}, [&](const platform::Color& c) { return !near(c.red, gap.red); }), 4000);
}

}  // namespace
