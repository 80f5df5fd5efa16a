/*
 * Drives the shared Application through launch, background, foreground, termination and rotation,
 * and checks the order of the delegate callbacks, notifications and size transitions, all recorded
 * in one log. The shared application and the default notification centre outlive each test, so the
 * fixture resets the one and removes its observers from the other afterwards. Time is manual, so
 * an animated transition completes only when the test advances the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::Application;
using platform::InterfaceOrientation;
using platform::Object;
using platform::Size;
using Log = std::vector<std::string>;

// Logs each life-cycle callback. At launch it also logs the scenario option and whether the key
// window is already visible, which shows the delegate runs before the window is shown.
class RecordingDelegate : public platform::ApplicationDelegate {
 public:
  explicit RecordingDelegate(Log& log) : log_(log) {}
  bool applicationDidFinishLaunchingWithOptions(Application& app, const platform::LaunchOptions& options) override {
    log_.push_back("launch:" + options.at("scenario") + (app.keyWindow()->isVisible() ? ":visible" : ":hidden"));
    return true;
  }
  void applicationWillResignActive(Application&) override { log_.push_back("willResignActive"); }
  void applicationDidEnterBackground(Application&) override { log_.push_back("didEnterBackground"); }
  void applicationWillEnterForeground(Application&) override { log_.push_back("willEnterForeground"); }
  void applicationDidBecomeActive(Application&) override { log_.push_back("didBecomeActive"); }
  void applicationWillTerminate(Application&) override { log_.push_back("willTerminate"); }

 private:
  // The delegate holds the log by reference, so the log must outlive it; the fixture's member
  // does.
  Log& log_;
};

// Root controller whose orientation mask the test can change. It logs each size transition, what
// its alongside block sees, and when the completion runs.
class RotatingScreen : public platform::ViewController {
 public:
  explicit RotatingScreen(Log& log) : log_(log) {}
  unsigned supportedInterfaceOrientations() const override { return mask; }
  void viewWillTransitionToSize(Size size, platform::TransitionCoordinator& coordinator) override {
    // The base implementation runs first. The alongside block logs whether the orientation and
    // view bounds are already updated when it runs.
    ViewController::viewWillTransitionToSize(size, coordinator);
    log_.push_back("transition to " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
    coordinator.animateAlongsideTransition(
        [this] {
          // The orientation is logged as its integer value.
          log_.push_back("alongside: orientation " + std::to_string(int(Application::shared().statusBarOrientation())) +
                         ", view width " + std::to_string(int(view()->bounds().width())));
        },
        [this] { log_.push_back("completion"); });
  }
  unsigned mask = platform::InterfaceOrientationMask::all;

 private:
  Log& log_;
};

class ApplicationTest : public testing_support::ManualTimeTest {
 protected:
  // The shared application is reset and this fixture's observers are removed before the
  // manual-time base is torn down. The next test then starts with a fresh application, and no
  // stored closure still captures this fixture.
  void TearDown() override {
    Application::shared().reset();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    ManualTimeTest::TearDown();
  }
  Log log;
};

TEST_F(ApplicationTest, LaunchShowsTheRootAfterTheDelegateAndPostsLifeCycleNotifications) {
  auto root = Object::make<RotatingScreen>(log);
  Application::Configuration configuration;
  // The factory returns the controller the test keeps, so the test can check that the key window
  // holds that same object.
  configuration.rootViewController = [root] { return root; };
  auto& app = Application::shared();
  ASSERT_FALSE(app.launch(std::make_shared<RecordingDelegate>(log), {{"scenario", "demo"}}, configuration));
  // The delegate sees the window still hidden, and didBecomeActive follows launch.
  EXPECT_EQ(log, (Log{"launch:demo:hidden", "didBecomeActive"}));
  EXPECT_EQ(app.keyWindow()->rootViewController(), root);
  EXPECT_TRUE(root->view()->window() != nullptr);
  EXPECT_EQ(app.mainScreenBounds(), (platform::Rect{0, 0, 375, 667}));

  for (const char* name :
       {Application::kDidEnterBackgroundNotification, Application::kWillEnterForegroundNotification}) {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, name, [this](const platform::Notification& n) { log.push_back("notification " + n.name); });
  }
  log.clear();
  app.enterBackground();
  // The second call adds nothing to the log, since the application is already in the background.
  app.enterBackground();
  EXPECT_EQ(app.applicationState(), platform::ApplicationState::background);
  // Returning runs willEnterForeground, its notification, then didBecomeActive; terminating from
  // active logs only willTerminate.
  app.enterForeground();
  app.terminate();
  // Each delegate callback is logged before its notification.
  EXPECT_EQ(log,
            (Log{"willResignActive", "didEnterBackground",
                 std::string("notification ") + Application::kDidEnterBackgroundNotification, "willEnterForeground",
                 std::string("notification ") + Application::kWillEnterForegroundNotification, "didBecomeActive",
                 "willTerminate"}));
}

TEST_F(ApplicationTest, RotationResizesTheWindowAndRunsTheSizeTransition) {
  auto root = Object::make<RotatingScreen>(log);
  Application::Configuration configuration;
  configuration.rootViewController = [root] { return root; };
  auto& app = Application::shared();
  // Launch also works with no delegate and no options.
  ASSERT_FALSE(app.launch(nullptr, {}, configuration));
  log.clear();

  EXPECT_TRUE(app.rotate(InterfaceOrientation::landscapeLeft));
  // Portrait 375 x 667 becomes 667 x 375 in landscape. The alongside block runs at once and
  // already sees orientation value 4 and the new view width.
  EXPECT_EQ(log, (Log{"transition to 667x375", "alongside: orientation 4, view width 667"}));
  EXPECT_EQ(app.mainScreenBounds().size, (Size{667, 375}));
  EXPECT_EQ(app.keyWindow()->frame().size, (Size{667, 375}));
  // The completion waits for the transition duration on the manual clock.
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_EQ(log.back(), "completion");

  // Landscape to landscape keeps the size; unsupported orientations are refused.
  log.clear();
  // With false as the second argument, the completion is logged at once without the clock being
  // advanced.
  EXPECT_TRUE(app.rotate(InterfaceOrientation::landscapeRight, false));
  EXPECT_EQ(log, (Log{"transition to 667x375", "alongside: orientation 3, view width 667", "completion"}));
  root->mask = platform::InterfaceOrientationMask::landscape;
  // Portrait is outside the landscape mask, so rotate refuses and the orientation is left
  // unchanged.
  EXPECT_FALSE(app.rotate(InterfaceOrientation::portrait));
  EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::landscapeRight);
}

}  // namespace
