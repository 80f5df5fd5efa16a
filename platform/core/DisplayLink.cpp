#include "platform/core/DisplayLink.h"

#include "platform/core/RunLoop.h"

namespace platform {

std::shared_ptr<DisplayLink> DisplayLink::create(Action action) {
  return std::make_shared<DisplayLink>(std::move(action));
}

void DisplayLink::addToRunLoop(RunLoop& loop) {
  if (valid_) loop.addDisplayLink(shared_from_this());
}

void DisplayLink::addToRunLoop() {
  addToRunLoop(RunLoop::main());
}

void DisplayLink::invalidate() {
  valid_ = false;
  action_ = nullptr;
}

void DisplayLink::tick(double frameTime) {
  if (!valid_) return;
  timestamp_ = frameTime;
  // Keep the action alive while it runs: it may invalidate this link.
  Action action = action_;
  if (action) action();
}

}  // namespace platform
