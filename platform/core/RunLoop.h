#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"

namespace platform {

class Timer;
class DisplayLink;
class ManualClock;

// The main run loop. It owns all view, AR and tracking state: everything but
// post() and now() must be called on the main thread (the thread that last
// reset it).
//
// Timing rules: posted tasks run first, in the order they were posted; then
// timers and delayed tasks by deadline, ties in the order they were
// scheduled; then a display frame, which ticks every link on the loop.
// A frame falls due every 1 / frameRate seconds of monotonic time.
//
// A task, timer or frame tick that runs out of memory (std::bad_alloc) or of
// threads (std::system_error) is dropped with one console line, and the loop
// goes on with the next.
class RunLoop {
 public:
  using Task = std::function<void()>;

  static RunLoop& main();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Drops all pending work, binds the loop to the calling thread and makes
  // `clock` its clock. Tests call it with a ManualClock before each case.
  void reset(std::shared_ptr<Clock> clock);

  // Thread-safe: queues a task to run on the main thread.
  void post(Task task);

  // Runs `task` once, `delay` seconds from now.
  void postAfter(double delay, Task task);
  // Schedules a one-shot timer `interval` seconds from now.
  std::shared_ptr<Timer> scheduleTimer(double interval, Task action);
  // Puts a link on the loop; the loop holds it until it is invalidated.
  void addDisplayLink(std::shared_ptr<DisplayLink> link);

  Clock& clock() const { return *clock_; }
  // Thread-safe: wall time by the loop's clock, for dating what other
  // threads make (a location read from a web answer).
  double now() const;
  // Display frames per second.
  static constexpr double kFrameRate = 60.0;
  bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // Runs posted tasks until the queue is empty (tasks posted meanwhile too).
  void drain();
  // Manual clock only: moves time forward by `seconds`, running every timer,
  // delayed task and frame that falls due, in time order, on this thread.
  void advance(double seconds);
  // Real clock: waits up to `maxWait` seconds for work, then runs all that is due.
  void runOnce(double maxWait);
  // Real clock: runs until stop() is called (from any thread).
  void run();
  void stop();

  // Number of timers and delayed tasks still pending (cancelled ones excluded).
  std::size_t pendingTimerCount() const;
  std::size_t displayLinkCount() const;

 private:
  struct Scheduled {
    double deadline;
    std::uint64_t sequence;
    std::shared_ptr<Timer> timer;
  };
  struct Later {
    bool operator()(const Scheduled& a, const Scheduled& b) const;
  };

  std::shared_ptr<Timer> addTimer(double delay, Task action);
  bool hasLiveLinks();
  double nextFrameTime() const;
  // Earliest timer or frame time, or infinity when nothing is scheduled.
  double nextDeadline();
  // Runs the earliest timer or frame due at or before `time`; false when none is.
  bool runOneDue(double time);
  void runFrame(double frameTime);

  mutable std::mutex clockMutex_;  // guards clock_ for now() on other threads
  std::shared_ptr<Clock> clock_;
  ManualClock* manualClock_ = nullptr;
  std::thread::id mainThread_;

  mutable std::mutex postMutex_;
  std::condition_variable postSignal_;
  std::deque<Task> posted_;
  bool stopRequested_ = false;

  std::vector<Scheduled> timers_;  // a heap ordered by Later
  std::uint64_t nextSequence_ = 0;

  std::vector<std::shared_ptr<DisplayLink>> links_;
  std::int64_t nextFrameIndex_ = 0;
};

}  // namespace platform
