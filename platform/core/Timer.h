#pragma once

#include <functional>
#include <memory>

namespace platform {

class RunLoop;

// A one-shot timer on the main run loop. It fires once, on the main thread,
// `interval` seconds after it was scheduled, unless it is invalidated first.
class Timer {
 public:
  using Action = std::function<void()>;

  // Schedules a timer on the main run loop.
  static std::shared_ptr<Timer> scheduledTimer(double interval, Action action);

  // Cancels the timer; a cancelled timer never fires. Safe to call twice.
  void invalidate();
  bool isValid() const { return valid_; }
  // Monotonic time at which the timer falls due.
  double fireTime() const { return fireTime_; }

  Timer(double fireTime, Action action) : fireTime_(fireTime), action_(std::move(action)) {}

 private:
  friend class RunLoop;
  void fire();

  double fireTime_;
  Action action_;
  bool valid_ = true;
};

}  // namespace platform
