#include "platform/capture/SyntheticCamera.h"

#include <cmath>
#include <numbers>

#include "platform/capture/PictureFile.h"
#include "platform/capture/SyntheticScene.h"
#include "platform/capture/SyntheticStream.h"
#include "platform/sensors/Device.h"

namespace platform {

std::shared_ptr<SyntheticCamera> SyntheticCamera::create(Options options) {
  return std::make_shared<SyntheticCamera>(std::move(options));
}

namespace {

// The device's pitch in radians as its accelerometer gives it, held in
// portrait: 0 upright, positive with the camera looking up.
double pitchOf(const Device& device) {
  const auto& sample = device.accelerometerData();
  if (!sample) return 0.0;
  return std::atan2(sample->acceleration.y, sample->acceleration.z) + std::numbers::pi / 2.0;
}

}  // namespace

Result<std::shared_ptr<FrameStream>> SyntheticCamera::openStream() {
  if (options_.picture) {
    auto loaded = loadPictureFile(*options_.picture);
    if (!loaded) return loaded.error();
    auto picture = std::make_shared<const VideoFrame>(std::move(loaded).value());
    return std::shared_ptr<FrameStream>(std::make_shared<SyntheticStream>(std::move(picture), options_.framesPerSecond));
  }
  auto panorama = std::make_shared<const SyntheticPanorama>(options_.sceneWidth, options_.sceneHeight);
  auto device = options_.device ? options_.device : Device::main();
  // A frame is drawn anew only when the device has turned or tilted.
  struct Shown {
    double heading = 0.0;
    double pitch = 0.0;
    std::shared_ptr<const VideoFrame> frame;
  };
  auto shown = std::make_shared<Shown>();
  SyntheticStream::Source source = [panorama, device, shown] {
    const auto& heading = device->heading();
    const double degrees = heading && heading->trueHeading >= 0.0 ? heading->trueHeading : 0.0;
    const double pitch = pitchOf(*device);
    if (!shown->frame || degrees != shown->heading || pitch != shown->pitch) {
      *shown = {degrees, pitch, std::make_shared<const VideoFrame>(panorama->view(degrees, pitch))};
    }
    return shown->frame;
  };
  return std::shared_ptr<FrameStream>(std::make_shared<SyntheticStream>(std::move(source), options_.framesPerSecond));
}

}  // namespace platform
