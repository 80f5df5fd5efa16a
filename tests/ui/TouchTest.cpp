/*
 * Tests how synthetic touches and scroll-wheel turns sent to a window reach views, controllers and
 * buttons. TouchLogging views write each began and ended into a shared log and then hand the touch
 * to the base View, which passes it to the next responder up. The order of the log entries
 * therefore shows how far each phase travels. WheelTaker records the turns it accepts, in its own
 * coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::Object;
using platform::Rect;
using platform::TouchPhase;
using platform::TouchSet;
using Log = std::vector<std::string>;

class TouchLogging : public platform::View {
 public:
  // With stopsEnd set, ended is logged but not passed up, so the chain stops here for that phase
  // only; began is always passed on.
  TouchLogging(Rect frame, std::string name, Log& log, bool stopsEnd = false)
      : View(frame), name_(std::move(name)), log_(log), stopsEnd_(stopsEnd) {}
  void touchesBegan(const TouchSet& touches, const platform::Event* event) override {
    log_.push_back(name_ + ".began");
    View::touchesBegan(touches, event);
  }
  void touchesEnded(const TouchSet& touches, const platform::Event* event) override {
    // The location is in this view's own coordinates. For the tap at (25,25), inner sits at
    // (20,20) in the window and logs 5,5, while middle sits at (10,10) and logs 15,15.
    platform::Point p = touches.front()->locationInView(this);
    log_.push_back(name_ + ".ended at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    if (!stopsEnd_) View::touchesEnded(touches, event);
  }

 private:
  std::string name_;
  // Held by reference, so the log must outlive the view; the fixture owns it.
  Log& log_;
  bool stopsEnd_;
};

class TouchTest : public testing_support::ManualTimeTest {
 protected:
  void tap(platform::Point p) {
    window->sendTouch(TouchPhase::began, p, 0.0);
    window->sendTouch(TouchPhase::ended, p, 0.1);
  }
  std::shared_ptr<platform::Window> window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
  Log log;
};

TEST_F(TouchTest, UnhandledTouchesTravelUpTheResponderChainUntilStopped) {
  auto outer = Object::make<TouchLogging>(Rect{0, 0, 300, 300}, "outer", log);
  auto middle = Object::make<TouchLogging>(Rect{10, 10, 200, 200}, "middle", log, true);
  auto inner = Object::make<TouchLogging>(Rect{10, 10, 50, 50}, "inner", log);
  window->addSubview(outer);
  outer->addSubview(middle);
  middle->addSubview(inner);
  // The tap lands in inner. Began climbs through all three views, while ended stops at middle and
  // never reaches outer.
  tap({25, 25});
  EXPECT_EQ(log, (Log{"inner.began", "middle.began", "outer.began", "inner.ended at 5,5", "middle.ended at 15,15"}));
}

TEST_F(TouchTest, AControllersViewPassesUnhandledTouchesToItsController) {
  class Screen : public platform::ViewController {
   public:
    explicit Screen(Log& log) : log_(log) {}
    void touchesEnded(const TouchSet&, const platform::Event*) override { log_.push_back("controller.ended"); }

   private:
    Log& log_;
  };
  auto screen = Object::make<Screen>(log);
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  auto child = Object::make<TouchLogging>(Rect{0, 0, 50, 50}, "child", log);
  screen->view()->addSubview(child);
  tap({5, 5});
  // Screen overrides only touchesEnded, so no controller began appears. The child passes its ended
  // up to the controller's view, which hands it to Screen.
  EXPECT_EQ(log, (Log{"child.began", "child.ended at 5,5", "controller.ended"}));
}

TEST_F(TouchTest, ButtonSendsTouchUpInsideToItsTarget) {
  class Target : public Object {
   public:
    void pressed() { ++presses; }
    int presses = 0;
  };
  auto target = std::make_shared<Target>();
  auto parent = Object::make<TouchLogging>(Rect{0, 0, 375, 667}, "parent", log);
  // The button spans x 330 to 370 and y 5 to 45, so the tap at (350,25) falls inside it.
  auto button = Object::make<platform::Button>(platform::ButtonType::custom, Rect{330, 5, 40, 40});
  button->addTarget(target, &Target::pressed, platform::ControlEvent::touchUpInside);
  window->addSubview(parent);
  parent->addSubview(button);

  tap({350, 25});
  EXPECT_EQ(target->presses, 1);
  EXPECT_TRUE(log.empty());  // the button keeps its touches

  // Released outside: no action.
  window->sendTouch(TouchPhase::began, {350, 25}, 1.0);
  // The touch leaves the button's frame before it ends, so no touchUpInside fires.
  window->sendTouch(TouchPhase::moved, {200, 300}, 1.1);
  window->sendTouch(TouchPhase::ended, {200, 300}, 1.2);
  EXPECT_EQ(target->presses, 1);

  // The target is held weakly.
  target.reset();
  // No expectation follows: the tap only has to complete with the target already destroyed.
  tap({350, 25});
}

}  // namespace

namespace {

// Takes wheel turns when told to, noting where they came.
class WheelTaker : public platform::View {
 public:
  WheelTaker(Rect frame, bool takes) : View(frame), takes_(takes) {}
  // Returning false declines the turn, and the test shows it then goes to the nearest ancestor
  // that returns true. The location arrives in this view's coordinates.
  bool scrollWheel(platform::Point location, double /*deltaX*/, double deltaY) override {
    if (!takes_) return false;
    seen.push_back({location, deltaY});
    return true;
  }
  std::vector<std::pair<platform::Point, double>> seen;

 private:
  bool takes_;
};

TEST(ScrollWheelTest, TheViewUnderThePointerOrTheFirstParentThatTakesItGetsTheTurn) {
  auto window = Object::make<platform::Window>(Rect{0, 0, 300, 300});
  auto outer = Object::make<WheelTaker>(Rect{10, 10, 200, 200}, true);
  auto middle = Object::make<WheelTaker>(Rect{20, 20, 100, 100}, false);
  auto inner = Object::make<WheelTaker>(Rect{10, 10, 50, 50}, true);
  window->addSubview(outer);
  outer->addSubview(middle);
  middle->addSubview(inner);

  window->sendScrollWheel({45, 45}, 0.0, 1.0);    // over inner
  window->sendScrollWheel({35, 35}, 0.0, -2.0);   // over middle only: it passes the turn on
  window->sendScrollWheel({250, 250}, 0.0, 1.0);  // over the window alone: nobody
  // In window terms outer starts at (10,10), middle at (30,30) and inner at (40,40). So (45,45) is
  // inner's (5,5); (35,35) reaches outer as (25,25) once middle declines; and (250,250) lies past
  // outer's edge at 210.
  ASSERT_EQ(inner->seen.size(), 1u);
  EXPECT_EQ(inner->seen[0].first, (platform::Point{5, 5}));
  ASSERT_EQ(outer->seen.size(), 1u);
  EXPECT_EQ(outer->seen[0].first, (platform::Point{25, 25}));
  EXPECT_EQ(outer->seen[0].second, -2.0);
}

}  // namespace
