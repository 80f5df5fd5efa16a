#include "platform/core/Timer.h"

#include "platform/core/RunLoop.h"

namespace platform {

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, Action action) {
  return RunLoop::main().scheduleTimer(interval, std::move(action));
}

void Timer::invalidate() {
  valid_ = false;
  action_ = nullptr;  // releases whatever the action captured
}

void Timer::fire() {
  if (!valid_) return;
  valid_ = false;
  // Move the action out first: it may schedule, invalidate or drop this timer.
  Action action = std::move(action_);
  action_ = nullptr;
  if (action) action();
}

}  // namespace platform
