#pragma once

#include <memory>

#include "platform/sensors/Device.h"
#include "platform/sensors/SystemSensors.h"

namespace platform {

// Where the device's readings come from in a run.
enum class DeviceSource {
  scenario,         // the scenario file the host was given
  systemServices,   // the system's location and sensor services
  defaultScenario,  // the bundled default scenario: no service answered
};

struct DeviceSourceOptions {
  // The host was given a scenario file (its --scenario): it wins.
  bool scenarioGiven = false;
  SystemSensors::Options system;
  std::shared_ptr<Device> device = Device::main();
};

// Chooses the device's source at start and prints one console line naming
// it. With systemServices the services feed the device from now on, until
// uninstallDeviceSource(); with either scenario the caller plays it.
// Main thread.
DeviceSource installDeviceSource(const DeviceSourceOptions& options = {});
// Stops the system services installed by installDeviceSource(), if any.
void uninstallDeviceSource();

}  // namespace platform
