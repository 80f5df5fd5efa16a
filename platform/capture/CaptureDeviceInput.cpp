/*
 * Opens a device's frame stream and pairs the two in a new input; it refuses a null device, passes
 * the device's own open error through, and refuses a success that holds a null stream.
 */
#include "platform/capture/CaptureDeviceInput.h"

#include "platform/capture/CaptureError.h"

namespace platform {

Result<std::shared_ptr<CaptureDeviceInput>> CaptureDeviceInput::create(const std::shared_ptr<CaptureDevice>& device) {
  if (!device) return CaptureError::make(CaptureError::Code::noDevice, "no capture device");
  auto stream = device->openStream();
  if (!stream) return stream.error();
  if (!stream.value()) return CaptureError::make(CaptureError::Code::openFailed, "the device gave no stream");
  return std::make_shared<CaptureDeviceInput>(device, std::move(stream).value());
}

}  // namespace platform
