/*
 * Tests the shared progress display's timed error status. It shows a message and hides after
 * kErrorDisplaySeconds, and a new message replaces the shown one and restarts that wait. Its panel
 * is placed as the topmost subview, centred in the key window. The fixture's advance() steps time
 * by hand, and each test starts from a dismissed display.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressDisplay.h"
#include "tests/support/ManualTime.h"

namespace {

class ProgressDisplayTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    // The display is one process-wide instance, so a status left over from an earlier test would
    // otherwise still be shown here.
    display().dismiss();
  }
  platform::ProgressDisplay& display() { return platform::ProgressDisplay::shared(); }
};

TEST_F(ProgressDisplayTest, ErrorStatusShowsForAShortWhileThenHides) {
  display().showError("No Internet Connection.");
  EXPECT_TRUE(display().showsError());
  EXPECT_EQ(display().status(), "No Internet Connection.");
  // Stopping 0.01 s short of the limit checks that the panel is not hidden early; the next 0.01 s
  // reaches the limit exactly.
  advance(platform::ProgressDisplay::kErrorDisplaySeconds - 0.01);
  EXPECT_TRUE(display().isVisible());
  advance(0.01);
  EXPECT_FALSE(display().isVisible());
  EXPECT_EQ(display().status(), "");
  // Once the status hides, no timer may be left waiting.
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(ProgressDisplayTest, ANewStatusReplacesTheShownOneAndRestartsTheWhile) {
  display().showError("first");
  advance(1.5);
  display().showError("second");
  EXPECT_EQ(display().status(), "second");
  advance(1.0);
  EXPECT_TRUE(display().isVisible());  // the first status's time-out no longer hides it
  // The panel hides only after a full kErrorDisplaySeconds has passed since "second" was shown,
  // here 1.0 s plus that.
  advance(platform::ProgressDisplay::kErrorDisplaySeconds);
  EXPECT_FALSE(display().isVisible());
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(ProgressDisplayTest, StatusPanelStandsOnTopOfTheKeyWindowWhileShown) {
  platform::Application::Configuration configuration;
  configuration.rootViewController = [] { return platform::Object::make<platform::ViewController>(); };
  // The test needs launch to return a false value before it can use the key window.
  ASSERT_FALSE(platform::Application::shared().launch(nullptr, {}, configuration));
  const auto window = platform::Application::shared().keyWindow();

  display().showError("No Internet Connection.");
  const auto panel = display().panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->superview(), window);
  // Being the last subview puts the panel above everything else in the window.
  EXPECT_EQ(window->subviews().back(), panel);
  EXPECT_EQ(panel->text(), "No Internet Connection.");
  EXPECT_NEAR(panel->center().x, window->bounds().center().x, 1e-9);
  EXPECT_NEAR(panel->center().y, window->bounds().center().y, 1e-9);

  advance(platform::ProgressDisplay::kErrorDisplaySeconds);
  EXPECT_FALSE(display().panel());
  // After the time-out the panel is taken out of the window, not only hidden.
  EXPECT_FALSE(panel->superview());
  // Resets the shared application so that later tests do not find this window.
  platform::Application::shared().reset();
}

}  // namespace
