#pragma once

#include <memory>
#include <string_view>

#include "platform/sensors/DeviceControls.h"

namespace platform {

struct KeyEvent;

// The window host's own keys: arrows turn and tilt the simulated device, "W"
// and "S" walk it, "O" turns the interface to the next orientation (and the
// device with it), "B" sends the app to the background and brings it back.
class HostKeys {
 public:
  explicit HostKeys(std::shared_ptr<Device> device = Device::main()) : controls_(std::move(device)) {}

  // True when the key is one of the host's; key releases are never handled.
  bool handle(const KeyEvent& event);

 private:
  void rotateToNextOrientation();
  static void toggleBackground();

  DeviceControls controls_;
};

}  // namespace platform
