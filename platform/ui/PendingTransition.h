#pragma once

#include <functional>
#include <memory>

namespace platform {

class Timer;

// The end of one screen transition (present, dismiss, push, pop): run at once,
// or kept and run kTransitionDuration later on the main loop when animated.
// A container starts each transition by settling the one still pending, so
// a quick second transition never finds the first half done, and the late
// end of the first never undoes what the second put on the screen.
//
// Only the loop's timer holds a pending end. The end holds the screens it
// finishes, which may hold this object: a loop that is reset or ends in the
// middle of an animation lets them go with the timer.
class PendingTransition {
 public:
  // The most ends one settle() runs, nested ones included, and the deepest
  // ends may nest when each starts another transition without animation.
  // Callers whose ends keep starting transitions get a chain that goes on at
  // the pace of animations, never a loop or a recursion without end.
  static constexpr int kMaxChain = 16;

  PendingTransition() = default;
  PendingTransition(const PendingTransition&) = delete;
  PendingTransition& operator=(const PendingTransition&) = delete;

  // Settles any transition still pending, then runs `finish` now when not
  // animated, else `delay` seconds from now unless settle() runs it first.
  // An end that is never run early still runs when its time comes, even if
  // this object is gone by then. A non-animated end asked for inside
  // kMaxChain nested ends is kept as an animated one instead.
  void schedule(bool animated, double delay, std::function<void()> finish);
  // Runs the pending end at once, then the end of each transition that an end
  // started, until none is pending. False when ends were still starting new
  // ones after kMaxChain: the last stays pending, and the caller must start
  // nothing, since that end would undo it.
  [[nodiscard]] bool settle();
  bool isPending() const;

 private:
  void finishNow();

  std::weak_ptr<std::function<void()>> finish_;
  std::weak_ptr<Timer> timer_;
};

}  // namespace platform
