#pragma once

#include <atomic>

namespace platform {

// Source of time for the run loop and everything that reads "now".
// Wall time is for dates; monotonic time orders timers and frames. Both may
// be read from any thread.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1 January 1970 (UTC).
  virtual double now() const = 0;
  // Seconds from an arbitrary origin; never goes backwards.
  virtual double monotonic() const = 0;
};

// The machine's clocks: system time for dates, the steady clock for timers.
class SystemClock final : public Clock {
 public:
  double now() const override;
  double monotonic() const override;
};

// A clock that moves only when told to. RunLoop::advance() steps it from one
// due event to the next, so tests see timers and frames fire in time order.
class ManualClock final : public Clock {
 public:
  // Wall time at monotonic 0: a fixed date, so test output is repeatable.
  static constexpr double kDefaultEpoch = 1765000000.0;

  explicit ManualClock(double epoch = kDefaultEpoch) : epoch_(epoch) {}

  double now() const override { return epoch_ + elapsed_.load(); }
  double monotonic() const override { return elapsed_.load(); }

  // Moves monotonic time to `seconds`; earlier values are ignored. Main
  // thread only.
  void setMonotonic(double seconds) {
    if (seconds > elapsed_.load()) elapsed_.store(seconds);
  }

 private:
  double epoch_;
  std::atomic<double> elapsed_ = 0.0;
};

}  // namespace platform
