#include "platform/core/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <system_error>

#include "platform/core/Console.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/ResourceShortage.h"
#include "platform/core/Timer.h"

namespace platform {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The last guard against running out of memory or threads: the piece of work
// that met it is dropped, with one line, and the loop goes on. What that
// work had begun stays as far as it got; every container and smart pointer
// keeps at least its basic guarantee, so it is sound to go on, and what a
// screen shows is at worst a step behind, where ending the program would
// lose everything. Work that failed for any other reason still ends the
// program: that is a fault to find, not a shortage to live through.
template <typename Work>
void runGuarded(Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    try {
      Console::line("The main loop dropped a task that ran out of memory.");
    } catch (...) {  // no memory for the line either: the drop goes unsaid
    }
  } catch (const std::system_error& error) {
    if (!isResourceShortage(error)) throw;
    try {
      Console::line(std::string("The main loop dropped a task that ran out of resources: ") + error.what());
    } catch (...) {
    }
  }
}

}  // namespace

RunLoop& RunLoop::main() {
  // Never destroyed: threads that outlive main() (a session finishing its
  // last request) may still post while the program exits.
  static RunLoop* const loop = new RunLoop;
  return *loop;
}

RunLoop::RunLoop() : clock_(std::make_shared<SystemClock>()), mainThread_(std::this_thread::get_id()) {}

RunLoop::~RunLoop() = default;

void RunLoop::reset(std::shared_ptr<Clock> clock) {
  std::deque<Task> dropped;  // destroyed outside the lock: what they hold may post
  {
    std::lock_guard lock(postMutex_);
    dropped.swap(posted_);
    stopRequested_ = false;
  }
  dropped.clear();
  for (auto& scheduled : timers_) scheduled.timer->invalidate();
  timers_.clear();
  for (auto& link : links_) link->invalidate();
  links_.clear();
  {
    std::lock_guard lock(clockMutex_);
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
  }
  manualClock_ = dynamic_cast<ManualClock*>(clock_.get());
  mainThread_ = std::this_thread::get_id();
  nextFrameIndex_ = 0;
}

double RunLoop::now() const {
  std::shared_ptr<Clock> clock;
  {
    std::lock_guard lock(clockMutex_);
    clock = clock_;
  }
  return clock->now();
}

void RunLoop::post(Task task) {
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(task));
  }
  postSignal_.notify_one();
}

bool RunLoop::Later::operator()(const Scheduled& a, const Scheduled& b) const {
  if (a.deadline != b.deadline) return a.deadline > b.deadline;
  return a.sequence > b.sequence;
}

std::shared_ptr<Timer> RunLoop::addTimer(double delay, Task action) {
  const double deadline = clock_->monotonic() + std::max(0.0, delay);
  auto timer = std::make_shared<Timer>(deadline, std::move(action));
  timers_.push_back({deadline, nextSequence_++, timer});
  std::push_heap(timers_.begin(), timers_.end(), Later{});
  return timer;
}

void RunLoop::postAfter(double delay, Task task) {
  addTimer(delay, std::move(task));
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, Task action) {
  return addTimer(interval, std::move(action));
}

void RunLoop::addDisplayLink(std::shared_ptr<DisplayLink> link) {
  if (!link || std::find(links_.begin(), links_.end(), link) != links_.end()) return;
  if (!hasLiveLinks()) {
    // The first link starts the frame sequence at the next frame boundary.
    const double t = clock_->monotonic();
    nextFrameIndex_ = static_cast<std::int64_t>(std::floor(t * kFrameRate)) + 1;
    while (static_cast<double>(nextFrameIndex_ - 1) / kFrameRate > t) --nextFrameIndex_;
  }
  links_.push_back(std::move(link));
}

bool RunLoop::hasLiveLinks() {
  std::erase_if(links_, [](const auto& link) { return !link->isValid(); });
  return !links_.empty();
}

double RunLoop::nextFrameTime() const {
  return static_cast<double>(nextFrameIndex_) / kFrameRate;
}

double RunLoop::nextDeadline() {
  while (!timers_.empty() && !timers_.front().timer->isValid()) {
    std::pop_heap(timers_.begin(), timers_.end(), Later{});
    timers_.pop_back();
  }
  double deadline = timers_.empty() ? kInfinity : timers_.front().deadline;
  if (hasLiveLinks()) deadline = std::min(deadline, nextFrameTime());
  return deadline;
}

bool RunLoop::runOneDue(double time) {
  const double deadline = nextDeadline();
  if (deadline > time) return false;
  if (!timers_.empty() && timers_.front().deadline == deadline) {
    std::pop_heap(timers_.begin(), timers_.end(), Later{});
    auto timer = std::move(timers_.back().timer);
    timers_.pop_back();
    runGuarded([&] { timer->fire(); });
  } else {
    runFrame(deadline);
  }
  return true;
}

void RunLoop::runFrame(double frameTime) {
  ++nextFrameIndex_;
  // A link added during this frame ticks from the next one.
  auto links = links_;
  for (auto& link : links) runGuarded([&] { link->tick(frameTime); });
}

void RunLoop::drain() {
  for (;;) {
    Task task;
    {
      std::lock_guard lock(postMutex_);
      if (posted_.empty()) return;
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    if (task) runGuarded(task);
  }
}

void RunLoop::advance(double seconds) {
  if (manualClock_ == nullptr) {
    runOnce(seconds);
    return;
  }
  const double target = manualClock_->monotonic() + std::max(0.0, seconds);
  for (;;) {
    drain();
    const double deadline = nextDeadline();
    if (deadline > target) break;
    manualClock_->setMonotonic(deadline);
    runOneDue(deadline);
  }
  manualClock_->setMonotonic(target);
  drain();
}

void RunLoop::runOnce(double maxWait) {
  drain();
  const double start = clock_->monotonic();
  const double until = std::min(start + std::max(0.0, maxWait), nextDeadline());
  if (manualClock_ != nullptr) {
    advance(until - start);
    return;
  }
  {
    std::unique_lock lock(postMutex_);
    const double wait = until - start;
    if (posted_.empty() && !stopRequested_ && wait > 0.0) {
      postSignal_.wait_for(lock, std::chrono::duration<double>(wait));
    }
  }
  drain();
  const double now = clock_->monotonic();
  // A loop that fell behind draws one frame now instead of catching up on all it missed.
  if (hasLiveLinks() && nextFrameTime() + 1.0 / kFrameRate <= now) {
    nextFrameIndex_ = static_cast<std::int64_t>(std::floor(now * kFrameRate));
  }
  while (runOneDue(now)) {
  }
  drain();
}

void RunLoop::run() {
  for (;;) {
    {
      std::lock_guard lock(postMutex_);
      if (stopRequested_) {
        stopRequested_ = false;
        return;
      }
    }
    runOnce(0.1);
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(postMutex_);
    stopRequested_ = true;
  }
  postSignal_.notify_one();
}

std::size_t RunLoop::pendingTimerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& s) { return s.timer->isValid(); }));
}

std::size_t RunLoop::displayLinkCount() const {
  return static_cast<std::size_t>(
      std::count_if(links_.begin(), links_.end(), [](const auto& link) { return link->isValid(); }));
}

}  // namespace platform
