#pragma once

#include <functional>
#include <memory>

namespace platform {

class Timer;

// The end of one screen transition (present, dismiss, push, pop): run at once,
// or kept and run kTransitionDuration later on the main loop when animated.
// A container starts each transition by finishing the one still pending, so
// a quick second transition never finds the first half done, and the late
// end of the first never undoes what the second put on the screen.
class PendingTransition {
 public:
  PendingTransition() = default;
  PendingTransition(const PendingTransition&) = delete;
  PendingTransition& operator=(const PendingTransition&) = delete;

  // Finishes any transition still pending, then runs `finish` now when not
  // animated, else `delay` seconds from now unless finishNow() runs it first.
  // An end that is never run early still runs when its time comes, even if
  // this object is gone by then.
  void schedule(bool animated, double delay, std::function<void()> finish);
  // Runs the pending end at once (and never again); nothing when none is pending.
  void finishNow();
  bool isPending() const { return finish_ != nullptr && *finish_ != nullptr; }

 private:
  // Shared with the timer, which runs whatever is still here when it fires.
  std::shared_ptr<std::function<void()>> finish_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform
