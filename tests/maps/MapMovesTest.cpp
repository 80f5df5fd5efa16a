/*
 * Checks how a map view reports and carries out camera moves: a camera set at once, an animated
 * move, a drag, the scroll wheel, a double tap and a heading set every frame. Each test drives the
 * fixture's window with made-up touches or wheel events on a manual clock. It then reads the
 * recording delegate's event texts and the map's camera and projection. advance() moves that clock
 * so display-link frames, animations and the turn's rest timer run, and results are read only
 * after it has passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/core/DisplayLink.h"
#include "platform/render/Snapshot.h"
#include "tests/maps/MapFixture.h"

namespace {

using platform::Coordinate;
using platform::MapCamera;
using platform::Point;

class MapMovesTest : public maps_test::MapTest {};

TEST_F(MapMovesTest, ACameraSetAtOnceIsOneStepOfOneMove) {
  map->setCamera(MapCamera::make(48.85, 2.35, 12.0f));
  // A camera set without animation gives one plain "will move" (no gesture), one change and one
  // idle, in that order.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"will move", "change", "idle"}));
  EXPECT_EQ(map->camera(), MapCamera::make(48.85, 2.35, 12.0f));
}

TEST_F(MapMovesTest, FieldsThatAreNotNumbersKeepTheirValueAndTheMapStillDraws) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The expectation holds that nothing of this camera is taken, not even its finite longitude;
  // below, a finite centre and zoom are taken while the NaN heading keeps its old 0.
  map->setCamera(MapCamera{nan, 2.35, std::numeric_limits<float>::infinity(), nan});
  EXPECT_EQ(map->camera(), MapCamera::make(51.50998, -0.1337, 15.0f));
  map->setCamera(MapCamera{48.85, 2.35, 12.0f, nan});
  EXPECT_EQ(map->camera(), MapCamera::make(48.85, 2.35, 12.0f));
  // A path with a NaN point between two good ones, and a marker with a NaN latitude, must still
  // let a snapshot come back; only the ground's opacity at (10, 10) is checked.
  auto line = std::make_shared<platform::Polyline>(
      std::make_shared<const platform::Path>(std::vector<Coordinate>{{48.85, 2.3}, {nan, nan}, {48.85, 2.4}}));
  line->setMap(map);
  auto marker = std::make_shared<platform::Marker>();
  marker->setPosition({nan, 2.35});
  marker->setMap(map);
  auto image = platform::Snapshot::render(*map, 1.0);
  ASSERT_TRUE(image);
  // The ground is drawn: the picture is not left clear.
  EXPECT_GT(image->pixelAt(10, 10).alpha, 0.9);
}

TEST_F(MapMovesTest, AnAnimatedMoveReportsEveryFrameThenComesToRestOnce) {
  const MapCamera target = MapCamera::make(51.52, -0.10, 16.0f, 45.0);
  // animateTo reports "will move" at once but no change until the loop draws a frame.
  map->animateTo(target);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"will move"}));
  EXPECT_TRUE(map->isAnimating());

  // Count the frames the loop draws while the move runs.
  int frames = 0;
  // The counter is made after animateTo and invalidated once the clock has run a second, so it
  // counts only frames of this move.
  auto counter = platform::DisplayLink::create([&] {
    if (map->isAnimating()) ++frames;
  });
  counter->addToRunLoop();
  advance(1.0);
  counter->invalidate();

  EXPECT_FALSE(map->isAnimating());
  EXPECT_EQ(delegate->count("idle"), 1u);
  EXPECT_EQ(delegate->events.back(), "idle");
  // One change per frame of the move (the counter runs after the map in each frame, so
  // it misses the last one), each a step further.
  EXPECT_EQ(delegate->count("change"), static_cast<std::size_t>(frames) + 1);
  // At least 25 frames in that second, so a move made of a few large jumps fails here.
  EXPECT_GE(frames, 25);
  // Each reported camera must differ from the one before it; a frame that reports without moving
  // fails.
  for (std::size_t i = 1; i < delegate->cameras.size(); ++i) {
    EXPECT_NE(delegate->cameras[i], delegate->cameras[i - 1]) << i;
  }
  EXPECT_EQ(map->camera(), target);
}

TEST_F(MapMovesTest, ADragIsAUserGestureThatKeepsThePointUnderTheFinger) {
  // The coordinate under the finger is taken before the drag, so its point afterwards shows
  // whether the map followed the finger exactly.
  const Coordinate grabbed = map->projection().coordinateForPoint({100.0, 300.0});
  drag({100.0, 300.0}, {220.0, 420.0});
  ASSERT_FALSE(delegate->events.empty());
  EXPECT_EQ(delegate->events.front(), "will move (gesture)");
  // drag() sends 4 moved touches by default, one change each.
  EXPECT_EQ(delegate->count("change"), 4u);
  EXPECT_EQ(delegate->count("idle"), 1u);
  EXPECT_EQ(delegate->events.back(), "idle");
  const Point now = map->projection().pointForCoordinate(grabbed);
  EXPECT_NEAR(now.x, 220.0, 1e-6);
  EXPECT_NEAR(now.y, 420.0, 1e-6);
}

TEST_F(MapMovesTest, ADragDuringAnAnimationEndsTheAnimatedMoveFirst) {
  map->animateTo(MapCamera::make(51.52, -0.10, 16.0f));
  advance(0.1);
  delegate->events.clear();
  // With the animation part way through and the events cleared, a one-step drag shows the animated
  // move ending with its own idle before the gesture starts.
  drag({100.0, 300.0}, {150.0, 300.0}, 1);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"idle", "will move (gesture)", "change", "idle"}));
  EXPECT_FALSE(map->isAnimating());
}

TEST_F(MapMovesTest, WheelZoomsAboutThePointerWhenZoomGesturesAreOn) {
  const Point pointer{80.0, 500.0};
  const Coordinate under = map->projection().coordinateForPoint(pointer);
  // A vertical wheel delta of 2.0 takes the zoom from 15 to 16 about the pointer, so the
  // coordinate under it stays there.
  window->sendScrollWheel(pointer, 0.0, 2.0);
  EXPECT_FLOAT_EQ(map->camera().zoom, 16.0f);
  const Point now = map->projection().pointForCoordinate(under);
  EXPECT_NEAR(now.x, pointer.x, 1e-3);
  EXPECT_NEAR(now.y, pointer.y, 1e-3);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"will move (gesture)", "change", "idle"}));

  delegate->events.clear();
  map->settings().zoomGestures = false;
  window->sendScrollWheel(pointer, 0.0, 2.0);
  // advance(1.0) lets any animated zoom from the double tap finish, so an unchanged 16 shows that
  // neither the wheel nor the double tap acted.
  doubleTap(pointer);
  advance(1.0);
  EXPECT_FLOAT_EQ(map->camera().zoom, 16.0f);
}

TEST_F(MapMovesTest, DoubleTapZoomsInOneLevelAnimated) {
  // A double tap zooms animated, so the clock runs a second before the zoom is read.
  doubleTap({187.5, 333.5});
  advance(1.0);
  EXPECT_FLOAT_EQ(map->camera().zoom, 16.0f);
  EXPECT_NE(std::find(delegate->events.begin(), delegate->events.end(), "will move (gesture)"), delegate->events.end());
}

TEST_F(MapMovesTest, TurningByGestureOnlyWhenAllowed) {
  // A horizontal delta of 3.0 turns the heading from 0 to 15 degrees; the second wheel event, with
  // turning gestures off, leaves it there.
  window->sendScrollWheel({100.0, 100.0}, 3.0, 0.0);
  EXPECT_DOUBLE_EQ(map->camera().heading, 15.0);
  map->settings().rotateGestures = false;
  window->sendScrollWheel({100.0, 100.0}, 3.0, 0.0);
  EXPECT_DOUBLE_EQ(map->camera().heading, 15.0);
}

// A compass turns the map about once a frame: the turn lasts while the
// changes come, on one timer, and rests a rest interval after the last
// change however the frame times round.
TEST_F(MapMovesTest, AHeadingSetEveryFrameTurnsUntilARestIntervalAfterTheLastChange) {
  // 120 frames at 60 a second, each setting a heading 0.7 degrees further, make two seconds of
  // changes.
  constexpr double kFrame = 1.0 / 60.0;
  // A turn may add at most one timer to the loop, so each new heading must reuse the rest timer
  // and not stack one per frame; the count must fall back to this base once the turn rests.
  const std::size_t timers = loop().pendingTimerCount();
  for (int frame = 1; frame <= 120; ++frame) {
    MapCamera camera = map->camera();
    camera.heading = frame * 0.7;
    map->setCamera(camera);
    // The first set is a single change and is not yet a turn.
    if (frame > 1) {
      ASSERT_TRUE(map->isTurning()) << "frame " << frame;
    }
    ASSERT_LE(loop().pendingTimerCount(), timers + 1) << "frame " << frame;
    advance(kFrame);
  }
  // The last set was already followed by one frame of advance, so this stops 0.001 s short of a
  // rest interval after it; 0.002 s more passes it.
  advance(platform::MapEngineView::kTurnRestInterval - kFrame - 0.001);
  EXPECT_TRUE(map->isTurning());
  advance(0.002);
  EXPECT_FALSE(map->isTurning());
  EXPECT_EQ(loop().pendingTimerCount(), timers);
}

}  // namespace
