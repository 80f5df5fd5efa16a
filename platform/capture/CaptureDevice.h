#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/FrameStream.h"
#include "platform/core/Result.h"

namespace platform {

// Where a camera looks out of the device.
enum class CaptureDevicePosition { unspecified = 0, back = 1, front = 2 };

// A video capture device: a camera the program may open. Which devices
// exist is decided by the host through setDeviceSource(), never by the code
// that uses them.
class CaptureDevice {
 public:
  using DeviceList = std::vector<std::shared_ptr<CaptureDevice>>;
  // Lists the video devices in the platform's order, or none at all.
  using DeviceSource = std::function<std::optional<DeviceList>()>;

  virtual ~CaptureDevice() = default;

  // Main loop. The host's list of video capture devices; none while the
  // host has set no source.
  static std::optional<DeviceList> devices();
  // Main loop. Replaces the source of devices(); an empty function means none.
  static void setDeviceSource(DeviceSource source);

  virtual std::string uniqueId() const = 0;
  virtual std::string localizedName() const = 0;
  virtual CaptureDevicePosition position() const = 0;
  // False once the camera is gone (unplugged); sessions refuse its inputs then.
  virtual bool isConnected() const { return true; }
  // Whether a preview of this camera can be told the interface orientation.
  virtual bool supportsVideoOrientation() const { return true; }

  // Opens the camera for capture, not yet streaming; the platform's error
  // when it cannot be opened.
  virtual Result<std::shared_ptr<FrameStream>> openStream() = 0;
};

}  // namespace platform
