/*
 * Keeps the one process-wide device source behind CaptureDevice::devices(): with an empty source
 * devices() gives nullopt, otherwise each call runs the source again.
 */
#include "platform/capture/CaptureDevice.h"

namespace platform {

namespace {
CaptureDevice::DeviceSource& currentSource() {
  static CaptureDevice::DeviceSource source;
  return source;
}
}  // namespace

std::optional<CaptureDevice::DeviceList> CaptureDevice::devices() {
  if (!currentSource()) return std::nullopt;
  return currentSource()();
}

void CaptureDevice::setDeviceSource(DeviceSource source) {
  currentSource() = std::move(source);
}

}  // namespace platform
