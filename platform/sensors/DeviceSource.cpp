/*
 * Picks where the device's readings come from and keeps any connected system sensors in a
 * function-local static. A given scenario wins outright. Otherwise the system services are
 * connected, and either a start failure or an empty result falls back to the default scenario.
 * Each outcome prints one console line, and every call first drops the sensors that an earlier
 * call installed.
 */
#include "platform/sensors/DeviceSource.h"

#include <string>
#include <system_error>

#include "platform/core/Console.h"

namespace platform {

namespace {

// Shared by installDeviceSource and uninstallDeviceSource; resetting it stops the services.
std::unique_ptr<SystemSensors>& installed() {
  static std::unique_ptr<SystemSensors> sensors;
  return sensors;
}

std::string describe(const SystemSensors& sensors) {
  std::string parts;
  // The separator goes only between entries: location and compass give "location from GeoClue,
  // compass from iio-sensor-proxy".
  const auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
  if (sensors.hasLocation()) add("location from GeoClue");
  if (sensors.hasCompass()) add("compass from iio-sensor-proxy");
  if (sensors.accelerometer()) add("accelerometer " + sensors.accelerometer()->filename().string());
  return parts;
}

}  // namespace

DeviceSource installDeviceSource(const DeviceSourceOptions& options) {
  // Runs even when the scenario wins, so a second call never leaves an earlier set of services
  // feeding the device.
  uninstallDeviceSource();
  if (options.scenarioGiven) {
    Console::line("Device: the scenario file");
    return DeviceSource::scenario;
  }
  std::unique_ptr<SystemSensors> sensors;
  try {
    sensors = SystemSensors::connect(options.device, options.system);
  } catch (const std::system_error& error) {
    // No thread to talk to the bus on: the system is out of resources.
    Console::line(std::string("Device: the default scenario (the system services could not start: ") + error.what() +
                  ")");
    return DeviceSource::defaultScenario;
  }
  if (sensors) {
    Console::line("Device: system services (" + describe(*sensors) + ")");
    installed() = std::move(sensors);
    return DeviceSource::systemServices;
  }
  Console::line("Device: the default scenario (no location or compass service on the system bus)");
  return DeviceSource::defaultScenario;
}

void uninstallDeviceSource() {
  installed().reset();
}

}  // namespace platform
