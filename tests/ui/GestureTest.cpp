/*
 * Checks the long-press recogniser on a view inside a window, driven by touches sent to the window
 * and by advancing the manual clock. The action records each state together with the touch
 * location in the map view's coordinates. Each test then compares the recorded states with those a
 * press, a move and a release should produce.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::GestureRecognizerState;
using platform::LongPressGestureRecognizer;
using platform::Object;
using platform::Point;
using platform::Rect;
using platform::TouchPhase;

class LongPressTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
    // The map starts 100 points down, so window point (50, 150) is (50, 50) in the map.
    map = Object::make<platform::View>(Rect{0, 100, 375, 400});
    window->addSubview(map);
    press = Object::make<LongPressGestureRecognizer>();
    press->addAction([this](platform::GestureRecognizer& recognizer) {
      states.push_back(recognizer.state());
      locations.push_back(recognizer.locationInView(map.get()));
    });
    map->addGestureRecognizer(press);
  }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::View> map;
  std::shared_ptr<LongPressGestureRecognizer> press;
  std::vector<GestureRecognizerState> states;
  std::vector<Point> locations;
};

TEST_F(LongPressTest, BeganIsReportedOnceAfterTheMinimumDuration) {
  window->sendTouch(TouchPhase::began, {50, 150}, 0.0);
  // Nothing is reported at 0.49 seconds; the next 0.02 seconds crosses the minimum duration.
  advance(0.49);
  EXPECT_TRUE(states.empty());
  advance(0.02);
  ASSERT_EQ(states, (std::vector<GestureRecognizerState>{GestureRecognizerState::began}));
  // The began state's raw value is 1.
  EXPECT_EQ(static_cast<int>(states[0]), 1);
  EXPECT_EQ(locations[0], (Point{50, 50}));
  // Holding still for longer reports nothing more.
  advance(2.0);
  EXPECT_EQ(states.size(), 1u);

  window->sendTouch(TouchPhase::moved, {60, 150}, 2.6);
  window->sendTouch(TouchPhase::ended, {60, 150}, 2.7);
  // After began, a move reports changed and lifting the finger reports ended; the recogniser then
  // returns to possible.
  EXPECT_EQ(states, (std::vector<GestureRecognizerState>{GestureRecognizerState::began, GestureRecognizerState::changed,
                                                         GestureRecognizerState::ended}));
  EXPECT_EQ(press->state(), GestureRecognizerState::possible);
}

TEST_F(LongPressTest, ShortPressOrEarlyMoveFails) {
  window->sendTouch(TouchPhase::began, {50, 150}, 0.0);
  // The finger is lifted after 0.3 seconds, before the press is recognised.
  advance(0.3);
  window->sendTouch(TouchPhase::ended, {50, 150}, 0.3);
  advance(1.0);
  window->sendTouch(TouchPhase::began, {50, 150}, 2.0);
  // A 30-point move before recognition makes the press fail, so holding on afterwards reports
  // nothing.
  window->sendTouch(TouchPhase::moved, {80, 150}, 2.1);
  advance(1.0);
  window->sendTouch(TouchPhase::ended, {80, 150}, 3.1);
  EXPECT_TRUE(states.empty());
  // No timer is left waiting after either failed press.
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(LongPressTest, RecognisedPressCancelsTheTouchInTheView) {
  class Touched : public platform::View {
   public:
    using View::View;
    void touchesEnded(const platform::TouchSet&, const platform::Event*) override { ++ended; }
    void touchesCancelled(const platform::TouchSet&, const platform::Event*) override { ++cancelled; }
    int ended = 0;
    int cancelled = 0;
  };
  // A subview under the touch point: window point (50, 150) falls inside it at (50, 50).
  auto pin = Object::make<Touched>(Rect{0, 0, 100, 100});
  map->addSubview(pin);
  window->sendTouch(TouchPhase::began, {50, 150}, 0.0);
  advance(0.6);
  window->sendTouch(TouchPhase::ended, {50, 150}, 0.6);
  // Once the press is recognised, the touch is taken from the view, so the view gets
  // touchesCancelled instead of touchesEnded.
  EXPECT_EQ(pin->cancelled, 1);
  EXPECT_EQ(pin->ended, 0);
  EXPECT_EQ(states.front(), GestureRecognizerState::began);
}

}  // namespace
