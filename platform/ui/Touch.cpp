/*
 * Maps a touch's stored window positions into a view's coordinates through that view's conversion,
 * or returns them unchanged when no view is given.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace platform {

Point Touch::locationInView(const View* inView) const {
  return inView != nullptr ? inView->convertPointFrom(locationInWindow, nullptr) : locationInWindow;
}

Point Touch::previousLocationInView(const View* inView) const {
  return inView != nullptr ? inView->convertPointFrom(previousLocationInWindow, nullptr) : previousLocationInWindow;
}

}  // namespace platform
