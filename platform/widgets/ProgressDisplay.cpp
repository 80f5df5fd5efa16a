#include "platform/widgets/ProgressDisplay.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

namespace platform {

ProgressDisplay& ProgressDisplay::shared() {
  static ProgressDisplay display;
  return display;
}

void ProgressDisplay::showError(std::string status) {
  if (dismissTimer_) dismissTimer_->invalidate();
  visible_ = true;
  error_ = true;
  status_ = std::move(status);
  dismissTimer_ = RunLoop::main().scheduleTimer(kErrorDisplaySeconds, [this] { dismiss(); });
}

void ProgressDisplay::dismiss() {
  if (dismissTimer_) dismissTimer_->invalidate();
  dismissTimer_.reset();
  visible_ = false;
  error_ = false;
  status_.clear();
}

}  // namespace platform
