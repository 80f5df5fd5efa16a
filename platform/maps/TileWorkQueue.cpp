#include "platform/maps/TileWorkQueue.h"

#include <algorithm>

namespace platform {

TileWorkQueue::TileWorkQueue(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back(&TileWorkQueue::work, this);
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

void TileWorkQueue::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  signal_.notify_one();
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
