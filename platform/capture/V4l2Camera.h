#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/capture/CaptureDevice.h"

namespace platform {

// A Linux camera reached through V4L2 (/dev/video*).
class V4l2Camera final : public CaptureDevice {
 public:
  // The video capture devices among `folder`'s entries video0, video1, …,
  // in the order of their numbers. Other entries, and devices that cannot
  // capture video (metadata nodes, encoders, plain files), are left out. A
  // desktop camera has no side, so the first one is counted as the back
  // camera and the others as unspecified.
  static DeviceList devicesIn(const std::filesystem::path& folder = "/dev");

  V4l2Camera(std::filesystem::path path, std::string name, CaptureDevicePosition position)
      : path_(std::move(path)), name_(std::move(name)), position_(position) {}

  std::string uniqueId() const override { return path_.string(); }
  std::string localizedName() const override { return name_; }
  CaptureDevicePosition position() const override { return position_; }
  // The device node still exists.
  bool isConnected() const override;
  // Opens the device node; the picture format is agreed when streaming
  // starts, so several inputs may open one camera while only one streams.
  Result<std::shared_ptr<FrameStream>> openStream() override;

 private:
  std::filesystem::path path_;
  std::string name_;
  CaptureDevicePosition position_;
};

}  // namespace platform
