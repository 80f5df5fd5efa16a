#pragma once

#include <filesystem>
#include <memory>

#include "app/program/CommandLine.h"
#include "platform/capture/VideoFrame.h"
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
  // An error names the scenario file and what is wrong with it, a camera
  // picture the file names that cannot be shown included (it is decoded
  // here, once, and the camera shows that decoding). `checkedPicture` is the
  // command line's camera picture as the start check decoded it; the camera
  // shows it and does not read the file again. Without `playReadings` only
  // its cameras take part (the system's services give the readings).
  static platform::Result<std::unique_ptr<DeviceScenario>> start(
      const std::filesystem::path& file, const CommandLine& commandLine,
      std::shared_ptr<const platform::VideoFrame> checkedPicture, bool playReadings = true);
  // Drops the readings not yet played and the cameras.
  ~DeviceScenario();
  DeviceScenario(const DeviceScenario&) = delete;
  DeviceScenario& operator=(const DeviceScenario&) = delete;

 private:
  DeviceScenario() = default;

  platform::ScriptedDevice player_;
};

}  // namespace app
