#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sensors/Acceleration.h"
#include "platform/sensors/Device.h"

namespace platform {

// Polls an accelerometer on a thread of its own (a read may wait on the
// sensor's bus) and hands each sample to a device on the main loop. At most
// one hand-over waits on the loop; it takes the newest sample when it runs.
class AccelerometerFeed {
 public:
  // Reads one sample; none when the sensor cannot be read just now.
  using Reader = std::function<std::optional<Acceleration>()>;

  AccelerometerFeed(Reader reader, std::weak_ptr<Device> device, double interval);
  // Stops polling; a hand-over still waiting on the loop does nothing.
  ~AccelerometerFeed();
  AccelerometerFeed(const AccelerometerFeed&) = delete;
  AccelerometerFeed& operator=(const AccelerometerFeed&) = delete;

  // Main thread. Polling runs only while the feed is running.
  void setRunning(bool running);
  bool running() const { return thread_.joinable(); }

 private:
  struct Shared {
    std::mutex mutex;
    std::optional<Acceleration> latest;
    bool handOverPending = false;
  };

  void poll();

  Reader reader_;
  std::weak_ptr<Device> device_;
  double interval_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopRequested_ = false;
  std::thread thread_;
};

}  // namespace platform
