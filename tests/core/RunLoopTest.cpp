/*
 * Tests the RunLoop under manual time: timers, delayed and posted tasks, display links and posts
 * from other threads. It also covers clock reads during advances and a reset, stopping run from
 * another thread, and dropping work that runs short of memory or threads. Each advance moves the
 * clock and runs what falls due, so order and times are checked exactly.
 */
#include <atomic>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/Timer.h"
#include "platform/geo/Location.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::DisplayLink;
using platform::Timer;

class RunLoopTest : public testing_support::ManualTimeTest {};

TEST_F(RunLoopTest, TimersFireInDeadlineOrderAtTheirTimes) {
  std::vector<std::pair<std::string, double>> fired;
  auto five = Timer::scheduledTimer(5.0, [&] { fired.emplace_back("5s", clock->monotonic()); });
  auto oneAndHalf = Timer::scheduledTimer(1.5, [&] { fired.emplace_back("1.5s", clock->monotonic()); });
  loop().postAfter(1.5, [&] { fired.emplace_back("task", clock->monotonic()); });

  // Nothing is due at 1 s; the next 4 s reach 5 s and cover all three deadlines.
  advance(1.0);
  EXPECT_TRUE(fired.empty());
  advance(4.0);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0], std::make_pair(std::string("1.5s"), 1.5));
  EXPECT_EQ(fired[1], std::make_pair(std::string("task"), 1.5));  // same deadline: scheduling order
  EXPECT_EQ(fired[2], std::make_pair(std::string("5s"), 5.0));
  EXPECT_FALSE(five->isValid());  // one-shot
  advance(10.0);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(RunLoopTest, CancelledTimerNeverFires) {
  int calls = 0;
  auto timer = Timer::scheduledTimer(5.0, [&] { ++calls; });
  advance(4.9);
  timer->invalidate();
  // A second invalidate is harmless, and the cancelled timer leaves the pending list.
  timer->invalidate();
  advance(10.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(RunLoopTest, TimerActionCanRescheduleAndCancelOthers) {
  std::vector<double> ticks;
  std::shared_ptr<Timer> other = Timer::scheduledTimer(7.0, [&] { ticks.push_back(-1); });
  std::function<void()> tick = [&] {
    ticks.push_back(clock->monotonic());
    // The first tick at 5 s cancels the 7 s timer, so -1 never appears.
    other->invalidate();
    // A timer scheduled from an action counts from that moment, giving ticks at 5, 10 and 15 and
    // then none.
    if (ticks.size() < 3) Timer::scheduledTimer(5.0, tick);
  };
  Timer::scheduledTimer(5.0, tick);
  advance(30.0);
  EXPECT_EQ(ticks, (std::vector<double>{5.0, 10.0, 15.0}));
}

TEST_F(RunLoopTest, DisplayLinkTicksAtFrameRateUntilInvalidated) {
  int frames = 0;
  auto link = DisplayLink::create([&] { ++frames; });
  link->addToRunLoop();
  advance(1.0);
  // At 60 frames a second, 1 s gives 60 ticks and a further 0.5 s gives 30 more.
  EXPECT_EQ(frames, 60);
  advance(0.5);
  EXPECT_EQ(frames, 90);
  link->invalidate();
  advance(1.0);
  EXPECT_EQ(frames, 90);
  EXPECT_EQ(loop().displayLinkCount(), 0u);
}

TEST_F(RunLoopTest, DroppedButValidLinkKeepsTicking) {
  int frames = 0;
  {
    auto link = DisplayLink::create([&] { ++frames; });
    // This scope drops the only pointer held here, yet the test expects the added link to keep
    // ticking: 30 frames in 0.5 s.
    link->addToRunLoop();
  }
  advance(0.5);
  EXPECT_EQ(frames, 30);
}

TEST_F(RunLoopTest, LinkCanInvalidateItselfDuringItsTick) {
  int frames = 0;
  std::shared_ptr<DisplayLink> link;
  link = DisplayLink::create([&] {
    // Invalidating inside its own tick stops the link at exactly 3 frames.
    if (++frames == 3) link->invalidate();
  });
  link->addToRunLoop();
  advance(1.0);
  EXPECT_EQ(frames, 3);
}

TEST_F(RunLoopTest, PostsFromManyThreadsRunOnMainLoopInEachThreadsOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        loop().post([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[static_cast<std::size_t>(t)].push_back(i);
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  loop().drain();
  EXPECT_EQ(offMain.load(), 0);
  for (const auto& list : seen) {
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread));
    // Tasks from different threads may interleave, but each thread's 500 must run in posting
    // order, all on the main thread.
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
  }
}

// A web answer's places are made, and dated, on the HTTP thread while the
// main loop moves on.
TEST_F(RunLoopTest, OtherThreadsDateLocationsWhileTheLoopAdvancesAndResets) {
  const double start = now();
  std::vector<double> stamps;
  std::thread reader([&stamps] {
    // Each make stamps the place from the loop's clock on this thread while the main thread
    // advances the loop and then resets it.
    for (int i = 0; i < 2000; ++i) stamps.push_back(platform::Location::make({51.5, -0.12})->timestamp());
  });
  for (int i = 0; i < 1000; ++i) advance(0.01);
  loop().reset(clock);
  reader.join();
  ASSERT_EQ(stamps.size(), 2000u);
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    EXPECT_GE(stamps[i], start);
    EXPECT_LE(stamps[i], now());
    if (i > 0) {
      // Stamps stay between start and the final time, and never go backwards across the reset.
      EXPECT_GE(stamps[i], stamps[i - 1]);
    }
  }
}

TEST_F(RunLoopTest, PostedTasksRunBeforeTimersThatFallDue) {
  std::vector<std::string> order;
  loop().postAfter(0.0, [&] { order.push_back("delayed"); });
  loop().post([&] { order.push_back("posted"); });
  // A zero advance also runs the postAfter(0.0) task, but after the plain post, even though that
  // task was scheduled first.
  advance(0.0);
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "delayed"}));
}

TEST(RealClockRunLoop, RunStopsWhenAskedFromAnotherThread) {
  platform::RunLoop loop;
  loop.reset(std::make_shared<platform::SystemClock>());
  bool ran = false;
  std::thread other([&] {
    loop.post([&] { ran = true; });
    loop.stop();
  });
  // run blocks until the other thread calls stop; drain then runs the posted task if run returned
  // before reaching it.
  loop.run();
  other.join();
  loop.drain();
  EXPECT_TRUE(ran);
}

}  // namespace

namespace {

// Work that runs out of memory or threads is dropped with one line each; the
// work after it runs as usual, whichever way it was scheduled.
TEST_F(RunLoopTest, WorkThatRunsOutOfResourcesIsDroppedAndTheLoopGoesOn) {
  platform::ConsoleCapture console;
  std::vector<std::string> ran;
  int frames = 0;
  // Four failures each leave one console line: two tasks, the timer at 0.5 s and the failing link.
  // The link invalidates itself first, so it fails only once.
  loop().post([] { throw std::bad_alloc(); });
  loop().post([] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); });
  loop().post([&] { ran.push_back("task"); });
  auto timer = Timer::scheduledTimer(0.5, [] { throw std::bad_alloc(); });
  loop().postAfter(1.0, [&] { ran.push_back("later"); });
  std::shared_ptr<DisplayLink> failing;
  failing = DisplayLink::create([&] {
    failing->invalidate();
    throw std::bad_alloc();
  });
  auto counting = DisplayLink::create([&] { ++frames; });
  failing->addToRunLoop();
  counting->addToRunLoop();

  advance(1.0);
  counting->invalidate();
  EXPECT_EQ(ran, (std::vector<std::string>{"task", "later"}));
  // The counting link still gets at least 59 of its 60 frames in 1 s.
  EXPECT_GE(frames, 59);
  const auto lines = console.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "The main loop dropped a task that ran out of memory.");
  EXPECT_EQ(lines[1].rfind("The main loop dropped a task that ran out of resources: ", 0), 0u);
  // The timer and display link failures print the same out-of-memory line as the first task.
  EXPECT_EQ(lines[2], lines[0]);
  EXPECT_EQ(lines[3], lines[0]);
}

// Any other system error is a fault of the work, not a shortage: it is not
// swallowed.
TEST_F(RunLoopTest, ASystemErrorThatIsNoShortageIsNotDropped) {
  loop().post([] { throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory)); });
  // The error leaves advance rather than being logged and dropped.
  EXPECT_THROW(advance(0.0), std::system_error);
}

}  // namespace
