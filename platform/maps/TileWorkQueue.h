#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few background threads that run tasks in the order they were queued.
// Destruction drops tasks that have not started and waits for running ones.
class TileWorkQueue {
 public:
  using Task = std::function<void()>;

  explicit TileWorkQueue(int threads);
  ~TileWorkQueue();
  TileWorkQueue(const TileWorkQueue&) = delete;
  TileWorkQueue& operator=(const TileWorkQueue&) = delete;

  // Thread-safe; returns at once.
  void post(Task task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable signal_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform
