#pragma once

#include <filesystem>
#include <memory>

#include "app/program/CommandLine.h"
#include "platform/core/Result.h"
#include "platform/sensors/ScriptedDevice.h"

namespace app {

// The simulated device of one run: the scenario file's location settings and
// readings, played into the program's device on the main run loop from the
// moment of start(), and its cameras (or the command line's choice) as the
// list the AR view picks its camera from. Made after the host has put the
// main loop on its clock.
class DeviceScenario {
 public:
  // An error names the scenario file and what is wrong with it. Without
  // `playReadings` only its cameras take part (the system's services give
  // the readings).
  static platform::Result<std::unique_ptr<DeviceScenario>> start(const std::filesystem::path& file,
                                                                 const CommandLine& commandLine,
                                                                 bool playReadings = true);
  // Drops the readings not yet played and the cameras.
  ~DeviceScenario();
  DeviceScenario(const DeviceScenario&) = delete;
  DeviceScenario& operator=(const DeviceScenario&) = delete;

 private:
  DeviceScenario() = default;

  platform::ScriptedDevice player_;
};

}  // namespace app
