#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace testing_support {

// Hands values from background threads to the test thread, which waits for
// each with a time-out instead of sleeping.
template <typename T>
class Mailbox {
 public:
  // Signals under the lock: the taker may destroy the mailbox as soon as it
  // has the value.
  void put(T value) {
    std::lock_guard lock(mutex_);
    values_.push_back(std::move(value));
    signal_.notify_all();
  }

  // The next value, or absent when none arrives within `seconds`.
  std::optional<T> take(double seconds = 10.0) {
    std::unique_lock lock(mutex_);
    if (!signal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !values_.empty(); })) {
      return std::nullopt;
    }
    T value = std::move(values_.front());
    values_.pop_front();
    return value;
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return values_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable signal_;
  std::deque<T> values_;
};

}  // namespace testing_support
