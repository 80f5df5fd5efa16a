/*
 * Checks the shared panel style, then renders a filled marker info window to a PNG in the snapshot
 * folder so it can be looked at. App classes are registered before the window's view is loaded,
 * and every outlet is filled with long, realistic values. The test expects writePng to return
 * false.
 */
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
  // Each colour component is compared exactly: 62, 92 and 111 over 255, with alpha 0.9.
  EXPECT_EQ(panel->layer()->backgroundColor(), (platform::Color{62 / 255.0, 92 / 255.0, 111 / 255.0, 0.9}));
  EXPECT_EQ(panel->layer()->cornerRadius(), 4.0);
}

class MarkerInfoSnapshot : public testing_support::ManualTimeTest {};

TEST_F(MarkerInfoSnapshot, AFilledWindowReadsAtPhoneScale) {
  app::registerAppClasses();
  auto window = platform::Object::make<app::MarkerCustomInfo>()->loadView();
  ASSERT_NE(window, nullptr);
  app::stylePanel(*window);
  // A long name, to show how the title label copes at phone scale.
  window->lblTitle.lock()->setText("Monmouth Coffee Company Covent Garden");
  window->lblClose.lock()->setText("Open");
  window->lblDistance.lock()->setText("Total User Rating: 1287");
  window->ratingView.lock()->setDisplayMode(app::kRatingDisplayMode);
  window->ratingView.lock()->setRating(4.4);
  EXPECT_FALSE(platform::Snapshot::writePng(*window, screens_test::snapshotFolder() / "marker-info.png",
                                            screens_test::kSnapshotScale));
}

}  // namespace
