#include "platform/ui/PendingTransition.h"

#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

namespace platform {

namespace {

// Ends run on the main thread only. How many are running, one inside
// another, and how many have run in all (a settle() counts the nested ones).
int runningEnds = 0;
unsigned long endsRun = 0;

void runEnd(const std::function<void()>& end) {
  struct Running {
    Running() {
      ++runningEnds;
      ++endsRun;
    }
    ~Running() { --runningEnds; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running;
  end();
}

}  // namespace

bool PendingTransition::isPending() const {
  auto slot = finish_.lock();
  return slot && *slot;
}

void PendingTransition::schedule(bool animated, double delay, std::function<void()> finish) {
  // Callers settle before they start; an end still pending here was started
  // by the start itself (a screen's viewWillAppear that pushes). One left
  // over from a chain without end is dropped, never run late over this one.
  if (!settle()) {
    if (auto timer = timer_.lock()) timer->invalidate();
    finish_.reset();
  }
  if (!animated && runningEnds < kMaxChain) {
    runEnd(finish);
    return;
  }
  auto slot = std::make_shared<std::function<void()>>(std::move(finish));
  finish_ = slot;
  timer_ = RunLoop::main().scheduleTimer(delay, [slot] {
    if (auto end = std::exchange(*slot, nullptr)) runEnd(end);
  });
}

bool PendingTransition::settle() {
  const unsigned long start = endsRun;
  while (isPending() && endsRun - start < kMaxChain) finishNow();
  return !isPending();
}

void PendingTransition::finishNow() {
  auto slot = finish_.lock();
  finish_.reset();
  if (auto timer = timer_.lock()) timer->invalidate();
  timer_.reset();
  if (!slot) return;
  if (auto end = std::exchange(*slot, nullptr)) runEnd(end);
}

}  // namespace platform
