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
// When the system has no thread to give (out of memory or threads), the
// queue runs on those it could start; with none, post() refuses the task and
// the next post tries again.
class TileWorkQueue {
 public:
  using Task = std::function<void()>;

  explicit TileWorkQueue(int threads);
  ~TileWorkQueue();
  TileWorkQueue(const TileWorkQueue&) = delete;
  TileWorkQueue& operator=(const TileWorkQueue&) = delete;

  // Call from the thread that made the queue; returns at once. False when
  // no thread runs tasks: the task is not kept.
  [[nodiscard]] bool post(Task task);

 private:
  // One more worker; false when the system gives none.
  bool startThread();
  void work();

  std::mutex mutex_;
  std::condition_variable signal_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform
