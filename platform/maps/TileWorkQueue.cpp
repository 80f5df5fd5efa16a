/*
 * Runs posted tasks on worker threads that share one mutex-guarded deque. post appends a task and
 * wakes one worker, and each worker takes tasks from the front. The destructor sets stopping_,
 * empties the deque, wakes every worker and joins them all.
 */
#include "platform/maps/TileWorkQueue.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace platform {

TileWorkQueue::TileWorkQueue(int threads) {
  // A count of zero or less still asks for one thread; the first failed start ends the loop.
  for (int i = 0; i < std::max(1, threads); ++i) {
    if (!startThread()) break;
  }
}

bool TileWorkQueue::startThread() {
  try {
    // Room is made before the thread starts, so emplace_back cannot fail on growth after a thread
    // is already running.
    threads_.reserve(threads_.size() + 1);
    threads_.emplace_back(&TileWorkQueue::work, this);
    return true;
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

TileWorkQueue::~TileWorkQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  signal_.notify_all();
  for (auto& thread : threads_) thread.join();
}

bool TileWorkQueue::post(Task task) {
  // Threads are made only here and in the constructor, both on the owner's
  // thread, so threads_ needs no lock.
  if (threads_.empty() && !startThread()) return false;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  signal_.notify_one();
  return true;
}

void TileWorkQueue::work() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      signal_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

}  // namespace platform
