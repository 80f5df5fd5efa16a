// The display loop and the reactions to the tracking manager's reports:
// smoothing, the overlay frame per tick, reloads on reports, the failure
// callback, debug markers and the heading text.
#include <algorithm>

#include <gtest/gtest.h>

#include "ar/OverlayView.h"
#include "platform/core/DoubleText.h"
#include "platform/ui/Button.h"
#include "tests/support/ARViewFixture.h"

namespace {

using arview_test::ARViewTest;
using arview_test::ProbeController;
using platform::Rect;

// --- The tick ---

// The rule itself is tabled in HeadingSmoothing; here, that each tick feeds
// it the controller's factor and the heading of the tick before. Expected
// values: 0.05 × 110 + 0.95 × the heading before; 1e-9 degrees.
TEST_F(ARViewTest, EachTickSmoothsFromTheTickBeforeWithTheControllersFactor) {
  present();
  tracker->setHeading(100.0);
  controller->displayTimerTick();
  EXPECT_EQ(controller->currentHeading(), 100.0) << "the default factor 1 takes the compass heading";
  controller->setHeadingSmoothingFactor(0.05);
  tracker->setHeading(110.0);
  for (double expected : {0.05 * 110 + 0.95 * 100, 0.05 * 110 + 0.95 * 100.5, 0.05 * 110 + 0.95 * 100.975}) {
    controller->displayTimerTick();
    EXPECT_NEAR(controller->currentHeading(), expected, 1e-9);
  }
}

// x puts the heading in the middle of the 375-point view at 14 points per
// degree; y is 60 at pitch 0; the overlay is one full circle wide.
TEST_F(ARViewTest, EachTickMovesTheOverlayByTheSmoothedHeading) {
  present();
  EXPECT_EQ(controller->overlayView()->frame(), (Rect{375.0 / 2, 60.0, 360 * 14.0, 667.0}));
  tracker->setHeading(10.0);
  controller->displayTimerTick();
  EXPECT_EQ(controller->overlayView()->frame(), (Rect{375.0 / 2 - 10 * 14.0, 60.0, 360 * 14.0, 667.0}));
}

TEST_F(ARViewTest, TheDisplayLinkTicksOncePerFrameWhileOnScreen) {
  present();
  tracker->setHeading(42.0);
  advance(0.1);
  EXPECT_EQ(controller->currentHeading(), 42.0);
  dismiss();
  tracker->setHeading(50.0);
  advance(0.1);
  EXPECT_EQ(controller->currentHeading(), 42.0) << "no ticks after the stop sequence";
}

// The pitch is read once per tick, so the filter advances once per frame.
TEST_F(ARViewTest, EachTickReadsThePitchOnce) {
  present();
  device->updateAcceleration({0.0, -0.7, -0.7});  // tilted back by 45 degrees
  controller->displayTimerTick();
  const double afterOne = tracker->pitchPrevious();
  controller->displayTimerTick();
  EXPECT_NE(tracker->pitchPrevious(), afterOne);
  EXPECT_DOUBLE_EQ(controller->overlayView()->frame().y(), tracker->pitchPrevious() * 960.0 + 60.0);
}

// --- Reports ---

TEST_F(ARViewTest, APendingReloadRunsAtTheFirstReportThenPartialReloads) {
  present();
  controller->setAnnotations({annotationAt(towards(0.0)), annotationAt(towards(90.0))});
  EXPECT_TRUE(controller->shouldReloadAnnotations());
  userFixAt(0);
  advance(0.01);
  EXPECT_EQ(controller->lastLocation(), tracker->userLocation());
  tracker->reportLocationToDelegate();
  EXPECT_EQ(controller->reloads, (std::vector<ProbeController::ReloadCall>{{true, true, true}, {true, true, false}}));
}

TEST_F(ARViewTest, AReportWithoutUserLocationKeepsTheLastLocationAndThePendingReload) {
  present();
  userFixAt(0);
  advance(0.01);
  const auto last = controller->lastLocation();
  ASSERT_NE(last, nullptr);
  controller->setAnnotations({annotationAt(towards(0.0))});
  controller->reloads.clear();
  tracker->setUserLocation(nullptr);
  controller->reloadAnnotations();
  tracker->reportLocationToDelegate();
  EXPECT_EQ(controller->lastLocation(), last);
  EXPECT_TRUE(controller->shouldReloadAnnotations());
  EXPECT_TRUE(controller->reloads.empty());
}

TEST_F(ARViewTest, AReloadLocationReloadsTheCurrentListWhenTheDataSourceOffersNone) {
  present();
  userFixAt(0);
  advance(0.01);
  const auto list = ar::AnnotationList{annotationAt(towards(0.0)), annotationAt(towards(90.0))};
  controller->setAnnotations(list);
  controller->reloads.clear();
  userFixAt(0, towards(0.0, 0.002));  // about 220 m away, beyond the 75 m reload filter
  advance(5.1);
  EXPECT_TRUE(dataSource->reloadLocations.empty());
  ASSERT_FALSE(controller->reloads.empty());
  EXPECT_EQ(controller->reloads.back(), (ProbeController::ReloadCall{true, true, true}));
  EXPECT_EQ(controller->getAnnotations().size(), 2u);
}

TEST_F(ARViewTest, AReloadLocationTakesTheDataSourcesNewList) {
  present();
  userFixAt(0);
  advance(0.01);
  controller->setAnnotations({annotationAt(towards(0.0))});
  dataSource->answersReload = true;
  const auto fresh = annotationAt(towards(45.0));
  dataSource->replacement = {fresh, std::make_shared<ar::ARAnnotation>()};
  const auto moved = platform::Location::make(towards(0.0, 0.002));
  controller->arTrackingManagerDidUpdateReloadLocation(*tracker, moved);
  EXPECT_EQ(dataSource->reloadLocations, (std::vector<platform::LocationRef>{moved}));
  EXPECT_EQ(controller->getAnnotations(), (ar::AnnotationList{fresh})) << "the one without location is dropped";

  // Without a location the data source is not asked.
  controller->arTrackingManagerDidUpdateReloadLocation(*tracker, nullptr);
  EXPECT_EQ(dataSource->reloadLocations.size(), 1u);
}

TEST_F(ARViewTest, FailureReportsGoToTheCallbackWithWhetherALocationCame) {
  std::vector<std::pair<double, bool>> failures;
  present();  // no callback yet: the first report is dropped
  controller->setOnDidFailToFindLocation([&](double seconds, bool had) { failures.emplace_back(seconds, had); });
  advance(5.0);
  userFixAt(0);
  advance(0.01);
  controller->arTrackingManagerDidFailToFindLocationAfter(*tracker, 12.5);
  EXPECT_EQ(failures, (std::vector<std::pair<double, bool>>{{5.0, false}, {12.5, true}}));
}

// --- Debug markers and texts ---

class DebugDisplayTest : public ARViewTest {
 protected:
  void SetUp() override {
    ARViewTest::SetUp();
    controller->setDebugEnabled(true);
    present();
  }
  // Markers: 30 × 30 plain views of the given colour on the controller's view.
  std::vector<std::shared_ptr<platform::View>> markers(const platform::Color& color) const {
    std::vector<std::shared_ptr<platform::View>> found;
    for (const auto& view : controller->view()->subviews()) {
      if (view->frame().size == platform::Size{30.0, 30.0} && view->backgroundColor() == color) {
        found.push_back(view);
      }
    }
    return found;
  }
};

TEST_F(DebugDisplayTest, EachMarkerLivesOneAndAHalfSeconds) {
  const auto red = platform::Color::redColor();
  tracker->reportLocationToDelegate();
  advance(1.0);
  tracker->reportLocationToDelegate();
  const auto shown = markers(red);
  ASSERT_EQ(shown.size(), 2u);
  // 80 points in from the right edge of the 375-point view.
  for (const auto& marker : shown) EXPECT_EQ(marker->frame(), (Rect{375.0 - 80.0, 10.0, 30.0, 30.0}));
  EXPECT_EQ(controller->view()->subviews().back(), shown[1]) << "on top";
  advance(0.49);
  EXPECT_EQ(markers(red).size(), 2u);
  advance(0.02);  // 1.5 s after the first
  EXPECT_EQ(markers(red), (std::vector<std::shared_ptr<platform::View>>{shown[1]}));
  advance(1.0);  // 1.5 s after the second
  EXPECT_TRUE(markers(red).empty());
}

TEST_F(DebugDisplayTest, AReloadLocationShowsABlueMarker) {
  controller->arTrackingManagerDidUpdateReloadLocation(*tracker, nullptr);
  EXPECT_EQ(markers(platform::Color::blueColor()).size(), 1u);
  EXPECT_TRUE(markers(platform::Color::redColor()).empty());
}

// The pending removal owns the marker: it goes even when the controller is gone.
TEST_F(DebugDisplayTest, AMarkerIsRemovedAfterTheControllerIsGone) {
  tracker->reportLocationToDelegate();
  const std::weak_ptr<platform::View> marker = markers(platform::Color::redColor()).at(0);
  const auto view = controller->view();
  dismiss();
  controller.reset();
  advance(1.5);
  EXPECT_TRUE(marker.expired());
  EXPECT_EQ(std::count_if(view->subviews().begin(), view->subviews().end(),
                          [](const auto& v) {
                            return v->frame().size == platform::Size{30.0, 30.0};
                          }),
            0);
}

TEST_F(DebugDisplayTest, TheDebugLabelShowsTheRawHeading) {
  ASSERT_NE(controller->debugLabel(), nullptr);
  // 5 points in from the sides, 50 up from the bottom of the 375 × 667 view.
  EXPECT_EQ(controller->debugLabel()->frame(), (Rect{5.0, 667.0 - 50.0, 375.0 - 10.0, 45.0}));
  EXPECT_EQ(controller->debugMapButton()->frame(), (Rect{5.0, 5.0, 40.0, 40.0}));
  controller->setHeadingSmoothingFactor(0.05);
  tracker->setHeading(12.25);
  controller->displayTimerTick();
  EXPECT_EQ(controller->debugLabel()->text(), "Heading: " + platform::doubleText(12.25));
  EXPECT_EQ(controller->debugLabel()->text(), "Heading: 12.25");
  controller->logText("fix dropped");
  EXPECT_EQ(controller->debugLabel()->text(), "fix dropped");
}

TEST_F(DebugDisplayTest, TheLabelWrapsAndKeepsToTheBottomAndMadeAgainBothReplaceTheOldOnes) {
  const auto label = controller->debugLabel();
  const auto button = controller->debugMapButton();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(label->autoresizingMask(), 15u);  // flexible width and left, right and top margins
  EXPECT_EQ(button->titleForState(platform::ControlState::normal), "map");
  controller->addDebugUi();
  EXPECT_EQ(label->superview(), nullptr);
  EXPECT_EQ(button->superview(), nullptr);
  ASSERT_NE(controller->debugLabel(), label);
  ASSERT_NE(controller->debugMapButton(), button);
  EXPECT_EQ(controller->debugLabel()->superview(), controller->view());
  EXPECT_EQ(controller->debugMapButton()->superview(), controller->view());
}

TEST_F(ARViewTest, WithoutDebugThereIsNoMarkerAndNoLabel) {
  present();
  const std::size_t subviews = controller->view()->subviews().size();
  tracker->reportLocationToDelegate();
  controller->arTrackingManagerDidUpdateReloadLocation(*tracker, nullptr);
  controller->logText("nowhere");
  controller->displayTimerTick();
  EXPECT_EQ(controller->view()->subviews().size(), subviews);
  EXPECT_EQ(controller->debugLabel(), nullptr);
}

}  // namespace
