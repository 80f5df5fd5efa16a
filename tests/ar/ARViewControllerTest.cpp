// Construction, settings, life cycle, layout, close button, rotation and the
// overlay's hit-testing of the AR view controller.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ar/OverlayView.h"
#include "platform/capture/CaptureSession.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/ResourceBundle.h"
#include "platform/ui/Autoresizing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Decoder.h"
#include "tests/support/ARViewFixture.h"

namespace {

using arview_test::ARViewTest;
using arview_test::ProbeController;
using platform::Rect;

// The three names the controller subscribes to; creation adds one observer per name and
// destruction removes them.
constexpr const char* kObservedNames[] = {"kNotificationLocationSet",
                                          platform::Application::kWillEnterForegroundNotification,
                                          platform::Application::kDidEnterBackgroundNotification};

// --- Construction and settings ---

TEST_F(ARViewTest, EveryConstructorEndsWithTheSetUpStep) {
  // Each way of making the controller must reach the same defaults and subscriptions.
  const std::vector<std::pair<const char*, std::function<std::shared_ptr<ar::ARViewController>()>>> constructors = {
      {"no argument", [] { return platform::Object::make<ar::ARViewController>(); }},
      {"interface file", [] { return platform::Object::make<ar::ARViewController>(std::string("ARView")); }},
      {"interface-file archive",
       [] {
         const nlohmann::json item = {{"title", "AR"}};
         platform::Decoder decoder(item, "Main", "ar");
         return platform::Object::make<ar::ARViewController>(decoder);
       }},
  };
  for (const auto& [what, make] : constructors) {
    // The baseline is taken fresh each round: made goes out of scope at the end of the round, and
    // destruction unsubscribes it, as a later test shows.
    const std::size_t observersBefore = platform::NotificationCenter::defaultCenter().observerCount(kObservedNames[0]);
    const auto made = make();
    EXPECT_EQ(made->maxVerticalLevel(), 5) << what;
    EXPECT_EQ(made->maxVisibleAnnotations(), 100) << what;
    EXPECT_EQ(made->maxDistance(), 0.0) << what;
    EXPECT_EQ(made->headingSmoothingFactor(), 1.0) << what;
    EXPECT_EQ(made->interfaceOrientationMask(), 30u) << what;
    EXPECT_EQ(made->supportedInterfaceOrientations(), 30u) << what;
    // The second field is the close-button option, the first the debug option, as the tests below
    // use them.
    EXPECT_EQ(made->uiOptions(), (ar::UiOptions{false, true})) << what;
    EXPECT_FALSE(made->debugEnabled()) << what;
    EXPECT_EQ(made->trackingManager()->delegate(), made) << what;
    EXPECT_TRUE(made->prefersStatusBarHidden()) << what;
    EXPECT_TRUE(made->shouldAutorotate()) << what;
    for (const char* name : kObservedNames) {
      EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(name), observersBefore + 1)
          << what << " " << name;
    }
  }
}

TEST_F(ARViewTest, SettersClampFromAboveOnly) {
  const struct {
    std::int64_t given;
    std::int64_t level;
    std::int64_t visible;
  } cases[] = {{25, 10, 25}, {10, 10, 10}, {-3, -3, -3}, {0, 0, 0}, {1000, 10, 500}, {500, 10, 500}};
  for (const auto& c : cases) {
    controller->setMaxVerticalLevel(c.given);
    controller->setMaxVisibleAnnotations(c.given);
    EXPECT_EQ(controller->maxVerticalLevel(), c.level) << c.given;
    EXPECT_EQ(controller->maxVisibleAnnotations(), c.visible) << c.given;
  }
}

TEST_F(ARViewTest, DebugEnabledWritesTheOptionButLaterOptionsWin) {
  controller->setDebugEnabled(true);
  EXPECT_TRUE(controller->uiOptions().debugEnabled);
  // Replacing the options keeps debugEnabled() reporting true, but the screen is built from
  // uiOptions, so no debug label or map button appears.
  controller->setUiOptions({false, true});
  EXPECT_TRUE(controller->debugEnabled());
  present();
  EXPECT_EQ(controller->debugLabel(), nullptr);
  EXPECT_EQ(controller->debugMapButton(), nullptr);
}

TEST_F(ARViewTest, AReplacedTrackingManagerIsNotToldToReportHere) {
  auto other = ar::ARTrackingManager::create(std::make_shared<platform::LocationManager>(device),
                                             std::make_shared<platform::MotionManager>(device));
  // A tracking manager set from outside keeps no delegate; only the one made in construction
  // reports to the controller.
  controller->setTrackingManager(other);
  EXPECT_EQ(other->delegate(), nullptr);
}

// --- Appearance and layout ---

TEST_F(ARViewTest, FirstAppearanceBuildsTheScreenAndStartsEverything) {
  std::vector<std::pair<double, bool>> failures;
  // Collects each failure report as seconds and whether a location had been seen, so its count and
  // values can be checked after appearance.
  controller->setOnDidFailToFindLocation([&](double seconds, bool had) { failures.emplace_back(seconds, had); });
  present();
  const auto& view = controller->view();
  ASSERT_NE(controller->overlayView()->superview(), nullptr);
  EXPECT_EQ(controller->overlayView()->superview(), view);
  // Heading 0 in the middle of the 375-point view; one full circle of 14 points per degree wide.
  EXPECT_EQ(controller->overlayView()->frame(), (Rect{375.0 / 2, 60.0, 360 * 14.0, 667.0}));
  EXPECT_TRUE(tracker->tracking());
  EXPECT_EQ(tracker->orientation(), platform::DeviceOrientation::portrait);
  EXPECT_TRUE(controller->cameraSession()->isRunning());
  ASSERT_NE(controller->displayTimer(), nullptr);
  EXPECT_TRUE(controller->displayTimer()->isValid());
  // Appearance reports once, with 0 s and no earlier location.
  EXPECT_EQ(failures, (std::vector<std::pair<double, bool>>{{0.0, false}}));
  // 375 points at 14 points per degree gives 26.79 degrees per screen.
  EXPECT_NEAR(controller->degreesPerScreen(), 375.0 / 14, 1e-9);

  const auto& button = controller->closeButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->superview(), view);
  // 375 − 45 = 330 keeps the 40-point button 5 points from the right edge.
  EXPECT_EQ(button->frame(), (Rect{375.0 - 45.0, 5.0, 40.0, 40.0}));  // 5 points in from the top right
  EXPECT_EQ(button->autoresizingMask(),
            platform::Autoresizing::flexibleLeftMargin | platform::Autoresizing::flexibleBottomMargin);
  ASSERT_NE(controller->closeButtonImage(), nullptr) << "vlta_close.png from the bundle";
  EXPECT_EQ(button->imageForState(platform::ControlState::normal), controller->closeButtonImage());
  // The overlay lies beneath the close button.
  EXPECT_EQ(view->subviews().back(), button);
}

TEST_F(ARViewTest, LaterLayoutPassesOnlyRefreshTheScreenWidthInDegrees) {
  present();
  const auto button = controller->closeButton();
  const std::size_t subviews = controller->view()->subviews().size();
  // Landscape size: the layout pass must reuse the button and add no subviews, only recompute
  // degrees per screen, here 667 / 14 = 47.64.
  controller->view()->setFrame({0.0, 0.0, 667.0, 375.0});
  controller->view()->setNeedsLayout();
  controller->view()->layoutIfNeeded();
  EXPECT_EQ(controller->closeButton(), button);
  EXPECT_EQ(controller->view()->subviews().size(), subviews);
  EXPECT_NEAR(controller->degreesPerScreen(), 667.0 / 14, 1e-9);
}

TEST_F(ARViewTest, WithoutTheCloseButtonOptionNoImageIsLoaded) {
  controller->setUiOptions({false, false});
  present();
  EXPECT_EQ(controller->closeButton(), nullptr);
  EXPECT_EQ(controller->closeButtonImage(), nullptr);
}

TEST_F(ARViewTest, ACloseButtonImageSetLaterShowsAtOnce) {
  present();
  const auto image = platform::Image::filled(40, 40, platform::Color::redColor());
  controller->setCloseButtonImage(image);
  EXPECT_EQ(controller->closeButton()->imageForState(platform::ControlState::normal), image);
}

TEST_F(ARViewTest, AMissingCloseImageLeavesAButtonWithoutImage) {
  auto& bundle = platform::ResourceBundle::main();
  const auto savedRoot = bundle.root();
  bundle.setRoot(std::filesystem::temp_directory_path() / "no-such-bundle");
  present();
  // The root is restored before any assertion can stop the test, so the failure stays limited to
  // this presentation.
  bundle.setRoot(savedRoot);
  ASSERT_NE(controller->closeButton(), nullptr);
  EXPECT_EQ(controller->closeButtonImage(), nullptr);
  EXPECT_EQ(controller->closeButton()->imageForState(platform::ControlState::normal), nullptr);
}

TEST_F(ARViewTest, TheCloseButtonDismissesThroughThePresentingScreen) {
  present();
  controller->closeButton()->sendActions(platform::ControlEvent::touchUpInside);
  // Waiting one transition lets the dismissal finish, after which the disappearance stops tracking
  // and drops the display timer.
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_FALSE(tracker->tracking()) << "the stop sequence runs when the view has disappeared";
  EXPECT_EQ(controller->displayTimer(), nullptr);
}

TEST_F(ARViewTest, CloseWithoutAPresentingScreenDoesNothing) {
  // The AR view is the window's own screen and presents another: closing
  // through anything but a presenting screen would close that other one.
  const auto window = platform::Application::shared().keyWindow();
  // As the window's root the controller has no presenting screen.
  window->setRootViewController(controller);
  const auto other = platform::Object::make<platform::ViewController>();
  controller->present(other, false);
  ASSERT_EQ(controller->presentedViewController(), other);

  // The tap must leave both the presented screen and the window's root untouched.
  controller->closeButtonTap();
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(controller->presentedViewController(), other);
  EXPECT_EQ(window->rootViewController(), controller);
}

// --- Disappearing, background, foreground, destruction ---

TEST_F(ARViewTest, DisappearingAndAppearingAgainRestartsButKeepsTheOverlay) {
  present();
  userFixAt(0);
  controller->setAnnotations({annotationAt(towards(0)), annotationAt(towards(90))});
  advance(0.1);
  const auto overlay = controller->overlayView();
  const auto views = controller->annotationViews();
  // Kept to prove that reappearing makes a new display link, while the overlay and the views
  // survive.
  const auto firstLink = controller->displayTimer();
  ASSERT_EQ(views.size(), 2u);

  dismiss();
  EXPECT_FALSE(tracker->tracking());
  EXPECT_FALSE(controller->cameraSession()->isRunning());
  EXPECT_FALSE(firstLink->isValid());
  EXPECT_EQ(controller->displayTimer(), nullptr);

  present();
  EXPECT_TRUE(tracker->tracking());
  EXPECT_TRUE(controller->cameraSession()->isRunning());
  ASSERT_NE(controller->displayTimer(), nullptr);
  EXPECT_NE(controller->displayTimer(), firstLink);
  EXPECT_EQ(controller->overlayView(), overlay);
  EXPECT_EQ(controller->annotationViews(), views);
}

TEST_F(ARViewTest, BackgroundStopsOnlyTheTracking) {
  present();
  const auto link = controller->displayTimer();
  // Entering the background stops tracking, but the camera session and the display link keep
  // running.
  platform::Application::shared().enterBackground();
  EXPECT_FALSE(tracker->tracking());
  EXPECT_TRUE(controller->cameraSession()->isRunning());
  EXPECT_TRUE(link->isValid());
  EXPECT_EQ(controller->displayTimer(), link);
}

TEST_F(ARViewTest, ForegroundDropsTheViewsAndRestartsTrackingWithFailureReports) {
  std::vector<std::pair<double, bool>> failures;
  controller->setOnDidFailToFindLocation([&](double seconds, bool had) { failures.emplace_back(seconds, had); });
  present();
  userFixAt(0);
  const auto annotations = ar::AnnotationList{annotationAt(towards(0)), annotationAt(towards(10))};
  controller->setAnnotations(annotations);
  advance(0.1);
  ASSERT_EQ(controller->annotationViews().size(), 2u);
  ASSERT_EQ(controller->overlayView()->subviews().size(), 2u);
  const auto active = controller->activeAnnotations();

  platform::Application::shared().enterBackground();
  // Foreground drops every view and marks a full reload, while the active set stays; tracking
  // restarts with a second failure report whose flag is true.
  platform::Application::shared().enterForeground();
  EXPECT_TRUE(controller->annotationViews().empty());
  EXPECT_TRUE(controller->overlayView()->subviews().empty());
  for (const auto& annotation : annotations) EXPECT_EQ(annotation->annotationView(), nullptr);
  EXPECT_TRUE(controller->shouldReloadAnnotations());
  EXPECT_EQ(controller->activeAnnotations(), active) << "the active set stays until the next full reload";
  EXPECT_TRUE(tracker->tracking());
  EXPECT_EQ(failures, (std::vector<std::pair<double, bool>>{{0.0, false}, {0.0, true}}))
      << "a location had been reported before";

  // The next user-location report rebuilds the views.
  userFixAt(1);
  // Advancing past the next scripted fix lets its location report run the waiting full reload and
  // rebuild both views.
  advance(1.1);
  EXPECT_FALSE(controller->shouldReloadAnnotations());
  EXPECT_EQ(controller->annotationViews().size(), 2u);
}

TEST_F(ARViewTest, BackgroundAndForegroundOffScreenAreIgnored) {
  present();
  userFixAt(0);
  controller->setAnnotations({annotationAt(towards(0))});
  advance(0.1);
  dismiss();
  // Tracking is restarted by hand after dismissal, so the check below shows that background while
  // off screen does not stop it.
  tracker->startTracking(false);
  platform::Application::shared().enterBackground();
  EXPECT_TRUE(tracker->tracking());
  platform::Application::shared().enterForeground();
  EXPECT_EQ(controller->annotationViews().size(), 1u);
  EXPECT_FALSE(controller->shouldReloadAnnotations());
}

TEST_F(ARViewTest, DestructionStopsEverythingAndUnsubscribes) {
  // Starting to appear already starts tracking and the display link without a presentation.
  controller->beginAppearanceTransition(true, false);  // on its way to the screen, not presented
  const auto link = controller->displayTimer();
  ASSERT_TRUE(tracker->tracking());
  controller.reset();
  EXPECT_FALSE(tracker->tracking());
  EXPECT_FALSE(link->isValid());
  // Zero display links on the loop shows nothing else keeps a timer firing after the controller is
  // gone.
  EXPECT_EQ(loop().displayLinkCount(), 0u);
  for (const char* name : kObservedNames) {
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(name), 0u) << name;
  }
}

// --- Rotation ---

// Landscape right of the interface is a device turned left, and so on: the
// raw number carries over.
TEST_F(ARViewTest, TheInterfaceOrientationTurnsTheTrackerByItsRawNumber) {
  const struct {
    platform::InterfaceOrientation interface;
    platform::DeviceOrientation device;
  } cases[] = {
      {platform::InterfaceOrientation::portrait, platform::DeviceOrientation::portrait},
      {platform::InterfaceOrientation::portraitUpsideDown, platform::DeviceOrientation::portraitUpsideDown},
      {platform::InterfaceOrientation::landscapeRight, platform::DeviceOrientation::landscapeLeft},
      {platform::InterfaceOrientation::landscapeLeft, platform::DeviceOrientation::landscapeRight},
      {static_cast<platform::InterfaceOrientation>(9), static_cast<platform::DeviceOrientation>(9)},
  };
  for (const auto& c : cases) {
    controller->applyInterfaceOrientation(c.interface);
    EXPECT_EQ(tracker->orientation(), c.device) << static_cast<int>(c.interface);
    EXPECT_EQ(tracker->locationManager()->headingOrientation(), c.device) << static_cast<int>(c.interface);
  }
}

TEST_F(ARViewTest, SizeTransitionTurnsTrackingAndRelaysWithoutReloading) {
  present();
  userFixAt(0);
  const ar::AnnotationList list{annotationAt(towards(10)), annotationAt(towards(200))};
  controller->setAnnotations(list);
  advance(0.1);
  const auto reloads = controller->reloads.size();
  const auto asked = dataSource->asked.size();
  // Rotating to landscape right turns the tracker to device landscape left and resizes the overlay
  // to the 375-point height.
  ASSERT_TRUE(platform::Application::shared().rotate(platform::InterfaceOrientation::landscapeRight, true));
  advance(1.0);
  EXPECT_EQ(tracker->orientation(), platform::DeviceOrientation::landscapeLeft);
  EXPECT_EQ(controller->overlayView()->frame().height(), 375.0);
  // Laid out again for the new height.
  for (const auto& annotation : list) {
    const auto level = static_cast<double>(annotation->verticalLevel());
    // Worked at level 1: 0.65 × 375 − 40 − 4 = 199.75; at level 0 it is 243.75.
    EXPECT_DOUBLE_EQ(annotation->annotationView()->frame().y(), 0.65 * 375.0 - 40.0 * level - 4.0 * level * level);
  }
  // Rotation relays out but triggers no reload and asks the data source for no new view.
  EXPECT_EQ(controller->reloads.size(), reloads);
  EXPECT_EQ(dataSource->asked.size(), asked);
}

// --- Overlay hit-testing ---

class OverlayHitTest : public ARViewTest {
 protected:
  void SetUp() override {
    ARViewTest::SetUp();
    present();
    beneath = platform::View::make<platform::View>(Rect{0.0, 0.0, 375.0, 667.0});
    // Inserted at index 0 so it sits behind the overlay and receives whatever the overlay lets
    // through.
    controller->view()->insertSubview(beneath, 0);
    label = platform::View::make<platform::View>(Rect{-240.0, 300.0, 200.0, 100.0});
    controller->overlayView()->addSubview(label);
    // Overlay origin at 187.5, so a subview at x −240 lies at −52.5 on screen, outside the
    // overlay's own bounds.
    controller->overlayView()->setFrame({187.5, 0.0, 5040.0, 667.0});
  }
  std::shared_ptr<platform::View> hitAt(platform::Point point) { return controller->view()->hitTest(point, nullptr); }

  std::shared_ptr<platform::View> beneath;
  std::shared_ptr<platform::View> label;
};

TEST_F(OverlayHitTest, EmptyAreaPassesTheTouchBeneath) {
  // At (300, 200) no label lies under the point, so the overlay answers nothing and the view
  // behind it takes the touch.
  EXPECT_EQ(hitAt({300.0, 200.0}), beneath);
}

TEST_F(OverlayHitTest, ALabelOutsideTheOverlaysFrameStillTakesTouches) {
  // The label spans x −52.5 … 147.5 on screen, left of the overlay's origin at 187.5.
  EXPECT_EQ(hitAt({0.0, 350.0}), label);
}

TEST_F(OverlayHitTest, AClippingOrHiddenOverlayTakesNoTouches) {
  // With clipping the label's part left of the overlay is cut off, so the touch goes to the view
  // behind.
  controller->overlayView()->setClipsToBounds(true);
  EXPECT_EQ(hitAt({0.0, 350.0}), beneath);
  controller->overlayView()->setClipsToBounds(false);
  controller->overlayView()->setHidden(true);
  EXPECT_EQ(hitAt({0.0, 350.0}), beneath);
}

TEST_F(OverlayHitTest, TheFrontmostLabelAnswers) {
  auto front = platform::View::make<platform::View>(Rect{-200.0, 320.0, 200.0, 100.0});
  controller->overlayView()->addSubview(front);
  // front covers −12.5 to 187.5 across and 320 to 420 down on screen, overlapping label at (0,
  // 350); as the later subview it wins. At y 310 only label covers the point.
  EXPECT_EQ(hitAt({0.0, 350.0}), front);
  EXPECT_EQ(hitAt({100.0, 310.0}), label);
}

}  // namespace
