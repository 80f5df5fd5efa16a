/*
 * Checks the marker info window. loadView builds a separate window from the MarkerCustomInfo view
 * file with five outlets connected. The direction button reports the window's position to its
 * delegate exactly once, and only when both are set. The delegate is held weakly, and a missing or
 * unsuitable view file yields null. The fixture registers the app classes before each test and
 * offers loaded() and directionButton() as shortcuts. RecordingDelegate collects every reported
 * position for the assertions.
 */
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/screens/AppClasses.h"
#include "app/screens/MarkerCustomInfo.h"
#include "platform/core/ResourceBundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/widgets/StarRatingView.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ManualTime.h"

namespace {

// Stores each reported coordinate in call order, so a test can count calls and compare values.
class RecordingDelegate : public app::MarkerCustomInfoDelegate {
 public:
  void didTouchMapAtPosition(const platform::Coordinate& position) override { positions.push_back(position); }
  std::vector<platform::Coordinate> positions;
};

class MarkerCustomInfoTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    // The base ManualTimeTest setup runs first, then class registration, so every loadView in a
    // test can build the view file's classes.
    ManualTimeTest::SetUp();
    app::registerAppClasses();
  }

  // A fresh owner per call, so each window is independent; the result is null if loading fails.
  static std::shared_ptr<app::MarkerCustomInfo> loaded() {
    return platform::Object::make<app::MarkerCustomInfo>()->loadView();
  }
  // Returns the first Button among the window's direct subviews, or null when there is none, which
  // the caller asserts against.
  static std::shared_ptr<platform::Button> directionButton(const app::MarkerCustomInfo& window) {
    for (const auto& subview : window.subviews()) {
      if (auto button = std::dynamic_pointer_cast<platform::Button>(subview)) return button;
    }
    return nullptr;
  }
};

TEST_F(MarkerCustomInfoTest, LoadViewGivesAnotherWindowWithEveryOutletAndLeavesTheOwnerAlone) {
  auto owner = platform::Object::make<app::MarkerCustomInfo>();
  auto window = owner->loadView();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window, owner);
  EXPECT_NE(window->lblTitle.lock(), nullptr);
  EXPECT_NE(window->lblDistance.lock(), nullptr);
  EXPECT_NE(window->lblClose.lock(), nullptr);
  EXPECT_NE(window->imagePlace.lock(), nullptr);
  EXPECT_NE(window->ratingView.lock(), nullptr);
  EXPECT_EQ(owner->lblTitle.lock(), nullptr);
  EXPECT_TRUE(owner->subviews().empty());
  // The owner keeps a zero frame: loading does not copy the loaded layout back onto it.
  EXPECT_EQ(owner->frame(), platform::Rect{});
}

TEST_F(MarkerCustomInfoTest, AWindowWithoutDelegateOrPositionIgnoresTheDirectionButton) {
  auto delegate = std::make_shared<RecordingDelegate>();
  struct Case {
    const char* name;
    std::shared_ptr<app::MarkerCustomInfo> window;
    bool withDelegate;
    bool withPosition;
  };
  // Each row lacks the delegate, the position, or both, covering an unloaded window as well as
  // loaded ones.
  const std::vector<Case> cases = {
      {"plain", platform::Object::make<app::MarkerCustomInfo>(), false, false},
      {"from the view file", loaded(), false, false},
      {"delegate only", loaded(), true, false},
      {"position only", loaded(), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.window, nullptr);
    // Every window starts with no delegate and no position, so only the flags below set them.
    EXPECT_EQ(c.window->delegate.lock(), nullptr);
    EXPECT_FALSE(c.window->position);
    if (c.withDelegate) c.window->delegate = delegate;
    if (c.withPosition) c.window->position = platform::Coordinate{51.5, -0.13};
    // A null sender is passed because the tested path depends only on the delegate and the
    // position.
    c.window->pressDirection(nullptr);
  }
  // Checked once after all rows: the shared delegate must have heard nothing from any of them.
  EXPECT_TRUE(delegate->positions.empty());
}

TEST_F(MarkerCustomInfoTest, TheDirectionButtonTellsTheDelegateThePositionOnce) {
  auto window = loaded();
  ASSERT_NE(window, nullptr);
  auto delegate = std::make_shared<RecordingDelegate>();
  window->delegate = delegate;
  window->position = platform::Coordinate{51.50998, -0.1337};
  auto button = directionButton(*window);
  ASSERT_NE(button, nullptr);
  // Firing touch-up-inside through the button itself shows the loaded view file wires the button
  // to the direction action.
  button->sendActions(platform::ControlEvent::touchUpInside);
  // Exactly one call per press, carrying the position unchanged.
  ASSERT_EQ(delegate->positions.size(), 1u);
  EXPECT_EQ(delegate->positions.front(), (platform::Coordinate{51.50998, -0.1337}));
}

TEST_F(MarkerCustomInfoTest, TheWindowDoesNotKeepItsDelegateAlive) {
  auto window = loaded();
  ASSERT_NE(window, nullptr);
  auto delegate = std::make_shared<RecordingDelegate>();
  const std::weak_ptr<RecordingDelegate> watch = delegate;
  window->delegate = delegate;
  window->position = platform::Coordinate{1.0, 2.0};
  delegate.reset();
  // The window's delegate reference did not keep the object alive, so it is held weakly.
  EXPECT_TRUE(watch.expired());
  // With the delegate gone, the press acts like the no-delegate case and must not crash.
  window->pressDirection(nullptr);  // a delegate that is gone is absent
}

TEST_F(MarkerCustomInfoTest, AMissingOrWrongViewFileGivesNoWindow) {
  auto& bundle = platform::ResourceBundle::main();
  const auto savedRoot = bundle.root();
  const auto folder = testing_support::makeTestFolder("marker-info-files");
  // Pointing the main bundle at an empty test folder makes the first load find no view file at
  // all.
  bundle.setRoot(folder);
  const auto load = [] { return platform::Object::make<app::MarkerCustomInfo>()->loadView(); };
  EXPECT_EQ(load(), nullptr);
  // A file whose only object is a plain View still gives null, since that object cannot be the
  // window.
  std::ofstream(folder / "MarkerCustomInfo.json") << R"({"objects": [{"class": "View", "frame": [0, 0, 10, 10]}]})";
  EXPECT_EQ(load(), nullptr);
  // Truncating the file to an empty objects list gives null as well.
  std::ofstream(folder / "MarkerCustomInfo.json", std::ios::trunc) << R"({"objects": []})";
  EXPECT_EQ(load(), nullptr);
  // Only EXPECTs come before this line, so the shared bundle root is always restored for later
  // tests.
  bundle.setRoot(savedRoot);
}

}  // namespace
