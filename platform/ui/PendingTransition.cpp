#include "platform/ui/PendingTransition.h"

#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

namespace platform {

void PendingTransition::schedule(bool animated, double delay, std::function<void()> finish) {
  // An end may start the next transition here; that one is finished too.
  while (isPending()) finishNow();
  if (!animated) {
    finish();
    return;
  }
  finish_ = std::make_shared<std::function<void()>>(std::move(finish));
  timer_ = RunLoop::main().scheduleTimer(delay, [slot = finish_] {
    if (auto end = std::exchange(*slot, nullptr)) end();
  });
}

void PendingTransition::finishNow() {
  if (timer_) std::exchange(timer_, nullptr)->invalidate();
  if (!finish_) return;
  auto slot = std::exchange(finish_, nullptr);
  if (auto end = std::exchange(*slot, nullptr)) end();
}

}  // namespace platform
