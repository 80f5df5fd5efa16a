#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/capture/CaptureDevice.h"
#include "platform/capture/VideoFrame.h"

namespace platform {

class Device;

// A camera without hardware, for tests and demos: it shows a picture (one
// decoded already, or a file), or a generated scene when it is given none, as a steady stream of frames
// driven by the main run loop (so a manual clock steps it like any timer).
// The generated scene is a panorama seen towards the device's heading and
// at its pitch (SyntheticPanorama), so it pans and tilts with the device.
// The pitch is taken for the device held the way the interface is turned,
// as the AR view takes it, so in each of the four orientations the horizon
// and the street stand where the AR labels expect them.
class SyntheticCamera final : public CaptureDevice {
 public:
  struct Options {
    // The picture decoded already (loadCameraPicture): shown as it is, no
    // file is read. It goes before `picture`.
    std::shared_ptr<const VideoFrame> decodedPicture;
    std::optional<std::filesystem::path> picture;  // PNG or JPEG; none: the generated scene
    CaptureDevicePosition position = CaptureDevicePosition::back;
    bool supportsVideoOrientation = true;
    double framesPerSecond = 15.0;
    int sceneWidth = 640;  // size of the generated scene, pixels
    int sceneHeight = 480;
    // Whose heading and pitch the generated scene follows; none: Device::main().
    std::shared_ptr<Device> device;
  };

  static std::shared_ptr<SyntheticCamera> create(Options options);
  static std::shared_ptr<SyntheticCamera> create() { return create(Options{}); }

  std::string uniqueId() const override { return "synthetic"; }
  std::string localizedName() const override { return "Synthetic camera"; }
  CaptureDevicePosition position() const override { return options_.position; }
  bool supportsVideoOrientation() const override { return options_.supportsVideoOrientation; }
  // Reads a picture file now, so a missing or broken one fails here; a
  // decoded picture cannot fail.
  Result<std::shared_ptr<FrameStream>> openStream() override;

  explicit SyntheticCamera(Options options) : options_(std::move(options)) {}

 private:
  Options options_;
};

}  // namespace platform
