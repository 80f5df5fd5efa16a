// The debug location picked on the debug map, as the AR view receives it.
#include <gtest/gtest.h>

#include "tests/support/ARViewFixture.h"

namespace {

using arview_test::ARViewTest;
using arview_test::ProbeController;

// The notification name under which the AR view receives a picked debug location.
constexpr const char* kLocationSet = "kNotificationLocationSet";

TEST_F(ARViewTest, APickedLocationPinsTheUserThereAndReloads) {
  present();
  controller->setAnnotations({annotationAt(towards(90.0, 0.01, {10.0, 10.0}))});
  ASSERT_TRUE(controller->shouldReloadAnnotations());
  const auto picked = platform::Location::make({10.0, 10.0});
  // Posting under the "location" key pins the tracker there, triggers a full reload, and measures
  // azimuths from the picked point, so the annotation placed 90° from (10, 10) reads 90.
  platform::NotificationCenter::defaultCenter().post(kLocationSet, nullptr, {{"location", picked}});
  EXPECT_EQ(tracker->debugLocation(), picked);
  EXPECT_EQ(tracker->userLocation(), picked);
  EXPECT_EQ(controller->reloads, (std::vector<ProbeController::ReloadCall>{{true, true, true}}));
  EXPECT_NEAR(controller->getAnnotations()[0]->azimuth(), 90.0, 1e-9) << "measured from the picked location";

  // With no debug map on top, the dismissal closes the AR view itself.
  advance(platform::ViewController::kTransitionDuration);
  // The AR view is no longer presented once the transition has run.
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ARViewTest, ANotificationWithoutAUsableLocationIsIgnored) {
  present();
  // A missing key, a different key, a value of another type and an empty location reference are
  // each ignored: nothing is pinned, nothing reloads, and the AR view stays presented.
  const platform::UserInfo infos[] = {{},
                                      {{"place", platform::Location::make({1.0, 1.0})}},
                                      {{"location", 42}},
                                      {{"location", platform::LocationRef()}}};
  for (const auto& info : infos) platform::NotificationCenter::defaultCenter().post(kLocationSet, nullptr, info);
  EXPECT_EQ(tracker->debugLocation(), nullptr);
  EXPECT_EQ(tracker->userLocation(), nullptr);
  EXPECT_TRUE(controller->reloads.empty());
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), controller);
}

}  // namespace
