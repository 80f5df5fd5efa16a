#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/sensors/Device.h"
#include "platform/sensors/IioAccelerometer.h"

typedef struct _GDBusConnection GDBusConnection;

namespace platform {

class AccelerometerFeed;
class GeoClueLocation;
class GLibWorker;
class SensorProxyCompass;

// The device's real sensors on Linux: location from GeoClue 2 and the
// compass from iio-sensor-proxy (both on D-Bus, talked to on a GLib worker
// thread), tilt from the kernel's industrial-I/O accelerometer (polled on a
// thread of its own). Each runs only while the device's demand asks for it,
// and its readings reach the device on the main loop. A service that goes
// away mid-run just sends nothing more.
class SystemSensors {
 public:
  struct Options {
    // The bus the services answer on; absent: the system bus.
    std::optional<std::string> busAddress;
    std::filesystem::path iioRoot = IioAccelerometer::kDefaultRoot;
    // Seconds between two accelerometer reads.
    double accelerometerInterval = 1.0 / 60.0;
  };

  // Feeds `device` from what answers; null when neither service answers on the bus.
  static std::unique_ptr<SystemSensors> connect(std::shared_ptr<Device> device, const Options& options);
  // Main thread. Stops every sensor; readings still on their way are dropped.
  ~SystemSensors();
  SystemSensors(const SystemSensors&) = delete;
  SystemSensors& operator=(const SystemSensors&) = delete;

  bool hasLocation() const { return hasLocation_; }
  bool hasCompass() const { return hasCompass_; }
  // The industrial-I/O device in use, if one was found.
  const std::optional<std::filesystem::path>& accelerometer() const { return accelerometerFolder_; }

 private:
  SystemSensors(std::shared_ptr<Device> device, const Options& options);
  bool connectBus(const Options& options);
  void follow(const DeviceDemand& demand);
  // Runs `step` on the main loop unless these sensors are gone by then.
  void toMain(std::function<void(Device&)> step);

  std::shared_ptr<Device> device_;
  std::unique_ptr<GLibWorker> worker_;
  GDBusConnection* connection_ = nullptr;
  // Worker thread only.
  std::unique_ptr<GeoClueLocation> location_;
  std::unique_ptr<SensorProxyCompass> compass_;
  // Main thread only.
  std::unique_ptr<AccelerometerFeed> accelerometer_;
  bool attached_ = false;  // this follows the device's demand
  bool hasLocation_ = false;
  bool hasCompass_ = false;
  std::optional<std::filesystem::path> accelerometerFolder_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
