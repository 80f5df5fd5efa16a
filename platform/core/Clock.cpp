/*
 * Reads wall time from the system clock and monotonic time from the steady clock, both as seconds
 * in doubles.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace platform {

double SystemClock::now() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::monotonic() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
