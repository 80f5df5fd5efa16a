#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace standin {

// Waits that a stopping server cuts short, so a slow answer never holds up
// the shutdown.
class Pause {
 public:
  // Waits `seconds`, or less once cancel() has been called.
  void wait(double seconds) {
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return cancelled_; });
  }
  // Ends every wait, now and later.
  void cancel() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    woken_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool cancelled_ = false;
};

}  // namespace standin
