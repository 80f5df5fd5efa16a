/*
 * Runs a polling thread that reads the sensor once per interval and stores each sample in a block
 * it shares with main-loop tasks. A flag in that block lets only one hand-over task wait on the
 * main loop at a time, and that task passes on whatever sample is newest when it runs. Stopping
 * wakes the thread through the condition variable, joins it and drops any sample not yet handed
 * over.
 */
#include "platform/sensors/AccelerometerFeed.h"

#include <chrono>
#include <system_error>

#include "platform/core/RunLoop.h"

namespace platform {

AccelerometerFeed::AccelerometerFeed(Reader reader, std::weak_ptr<Device> device, double interval)
    : reader_(std::move(reader)), device_(std::move(device)), interval_(interval) {}

AccelerometerFeed::~AccelerometerFeed() {
  setRunning(false);
}

void AccelerometerFeed::setRunning(bool running) {
  // Running is read from whether the thread is joinable, so a second call with the same value does
  // nothing.
  if (running == thread_.joinable()) return;
  if (running) {
    stopRequested_ = false;
    try {
      thread_ = std::thread([this] { poll(); });
    } catch (const std::system_error&) {
      // No thread left: the device goes without readings, as one without
      // an accelerometer does, and the next start tries again.
    }
    return;
  }
  {
    std::lock_guard lock(stopMutex_);
    stopRequested_ = true;
  }
  stopSignal_.notify_all();
  thread_.join();
  // With the sample cleared, a task already posted finds nothing and leaves the device as it is;
  // the task holds its own pointer to the block, so it may run after the feed is gone.
  std::lock_guard lock(shared_->mutex);
  shared_->latest.reset();
}

void AccelerometerFeed::poll() {
  const auto interval = std::chrono::duration<double>(interval_);
  for (;;) {
    if (const auto sample = reader_()) {
      bool post = false;
      {
        std::lock_guard lock(shared_->mutex);
        shared_->latest = sample;
        // A task is posted only when none is pending, so a slow main loop sees one task carrying
        // the newest sample rather than a queue of stale ones.
        post = !shared_->handOverPending;
        shared_->handOverPending = true;
      }
      if (post) {
        RunLoop::main().post([shared = shared_, device = device_] {
          std::optional<Acceleration> latest;
          {
            std::lock_guard lock(shared->mutex);
            latest = shared->latest;
            shared->handOverPending = false;
          }
          const auto target = device.lock();
          if (target && latest) target->updateAcceleration(*latest);
        });
      }
    }
    std::unique_lock lock(stopMutex_);
    if (stopSignal_.wait_for(lock, interval, [this] { return stopRequested_; })) return;
  }
}

}  // namespace platform
