// Quick hands, headless, against the local stand-in: a screen left again
// before its transition has ended (category then Back, Direction then Back,
// the AR view opened and closed) must leave the screen that should be there,
// ready for the next tap, and let go of the screen that was left. Each walk
// is a tour, run as `placefinder --headless` runs one.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screens/DirectionViewController.h"
#include "app/screens/HomeViewController.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/ViewController.h"
#include "ar/ARViewController.h"
#include "tests/app/flow/AppTour.h"

namespace {

using QuickTransitions = flow_test::AppTour;

// Seconds between a tap and the tap that leaves its screen again; the
// transitions take 0.3 s, and a tap itself 0.1 s.
constexpr double kGaps[] = {0.0, 0.05, 0.1, 0.2, 0.3};

TEST_F(QuickTransitions, CategoryThenQuickBackLeavesTheHomeGridReadyForTheNextCategory) {
  const auto home = top();
  ASSERT_NE(std::dynamic_pointer_cast<app::HomeViewController>(home), nullptr);
  for (double gap : kGaps) {
    SCOPED_TRACE(gap);
    run(R"({"tap": {"text": "Cafe"}})");
    std::weak_ptr<platform::ViewController> left = top();
    ASSERT_NE(left.lock(), home);
    run(R"({"wait": )" + std::to_string(gap) + R"(}, {"tap": {"text": "< Back"}}, {"wait": 2})");
    expectShown(home);
    EXPECT_TRUE(left.expired());
    // The grid takes the next tap.
    run(R"({"tap": {"text": "Banks"}}, {"wait": 1})");
    EXPECT_EQ(top()->title(), "Nearby Banks");
    left = top();
    run(R"({"tap": {"text": "< Back"}}, {"wait": 1})");
    expectShown(home);
    EXPECT_TRUE(left.expired());
  }
}

TEST_F(QuickTransitions, TwentyRapidCategoryBackPairsEndOnTheHomeGrid) {
  const auto home = top();
  std::vector<std::weak_ptr<platform::ViewController>> left;
  for (int i = 0; i < 20; ++i) {
    run(R"({"tap": {"text": "Cafe"}})");
    left.push_back(top());
    run(R"({"tap": {"text": "< Back"}})");
  }
  run(R"({"wait": 1})");
  expectShown(home);
  for (const auto& screen : left) EXPECT_TRUE(screen.expired());
  run(R"({"tap": {"text": "Banks"}}, {"wait": 1})");
  EXPECT_EQ(top()->title(), "Nearby Banks");
}

TEST_F(QuickTransitions, DirectionThenQuickBackLeavesTheMapWithItsMarkers) {
  platform::Point marker;
  const auto map = openCafes(marker);
  ASSERT_NE(map, nullptr);
  for (double gap : kGaps) {
    SCOPED_TRACE(gap);
    run(tapAt(marker) + R"(, {"wait": 1}, {"tap": {"identifier": "btnDirection"}})");
    std::weak_ptr<platform::ViewController> left = top();
    ASSERT_NE(std::dynamic_pointer_cast<app::DirectionViewController>(left.lock()), nullptr);
    run(R"({"wait": )" + std::to_string(gap) + R"(}, {"tap": {"text": "< Back"}}, {"wait": 2})");
    expectShown(map);
    EXPECT_TRUE(left.expired());
    // The map takes the next tap: the marker shows its window again.
    map->customInfoWindow->removeFromSuperview();
    run(tapAt(marker) + R"(, {"wait": 1})");
    EXPECT_EQ(map->customInfoWindow->superview(), map->placeMapView.lock());
  }
}

TEST_F(QuickTransitions, ARViewClosedQuicklyLeavesTheMapReadyForTheNextOne) {
  platform::Point marker;
  const auto map = openCafes(marker);
  ASSERT_NE(map, nullptr);
  const std::string close =
      R"({"tap": {"identifier": ")" + std::string(ar::ARViewController::kCloseButtonIdentifier) + R"("}})";
  std::weak_ptr<platform::ViewController> earlier;
  for (double gap : kGaps) {
    SCOPED_TRACE(gap);
    run(R"({"tap": {"identifier": "btnArview"}})");
    std::weak_ptr<platform::ViewController> ar = map->arViewController;
    ASSERT_NE(ar.lock(), nullptr);
    EXPECT_TRUE(earlier.expired());  // the AR view before was let go at this hand-off
    run(R"({"wait": )" + std::to_string(gap) + "}, " + close + R"(, {"wait": 2})");
    expectShown(map);
    EXPECT_EQ(ar.lock()->view()->window(), nullptr);
    earlier = ar;
  }
  // The map takes the next tap, and one more AR view opens and stays.
  run(R"({"tap": {"identifier": "btnArview"}}, {"wait": 1})");
  EXPECT_TRUE(earlier.expired());
  EXPECT_EQ(navigation()->presentedViewController(), map->arViewController);
}

}  // namespace
