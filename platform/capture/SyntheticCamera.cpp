#include "platform/capture/SyntheticCamera.h"

#include "platform/capture/PictureFile.h"
#include "platform/capture/SyntheticScene.h"
#include "platform/capture/SyntheticStream.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/DevicePitch.h"
#include "platform/ui/Application.h"

namespace platform {

std::shared_ptr<SyntheticCamera> SyntheticCamera::create(Options options) {
  return std::make_shared<SyntheticCamera>(std::move(options));
}

namespace {

// The way the device is held is the way the interface is turned (their raw
// numbers pair them, as for the AR view's tracking).
DeviceOrientation heldAs() {
  return static_cast<DeviceOrientation>(Application::shared().statusBarOrientation());
}

bool isSideways(DeviceOrientation orientation) {
  return orientation == DeviceOrientation::landscapeLeft || orientation == DeviceOrientation::landscapeRight;
}

double pitchOf(const Device& device, DeviceOrientation orientation) {
  const auto& sample = device.accelerometerData();
  return sample ? devicePitch(sample->acceleration, orientation) : 0.0;
}

}  // namespace

Result<std::shared_ptr<FrameStream>> SyntheticCamera::openStream() {
  auto picture = options_.decodedPicture;
  if (!picture && options_.picture) {
    auto loaded = loadCameraPicture(*options_.picture);
    if (!loaded) return loaded.error();
    picture = std::move(loaded).value();
  }
  if (picture) {
    return std::shared_ptr<FrameStream>(
        std::make_shared<SyntheticStream>([picture] { return picture; }, options_.framesPerSecond));
  }
  // The AR view's labels move as many points a degree whichever way the
  // screen is turned, but the frame fills a landscape screen by its width
  // where it fills a portrait one by its height: drawn smaller by
  // height / width. The sideways scene is magnified by as much, and made
  // when the interface first turns sideways.
  struct Scenes {
    int width;
    int height;
    std::shared_ptr<const SyntheticPanorama> upright;
    std::shared_ptr<const SyntheticPanorama> sideways;

    const SyntheticPanorama& forHolding(DeviceOrientation orientation) {
      auto& scene = isSideways(orientation) ? sideways : upright;
      if (!scene) {
        const double magnification =
            isSideways(orientation) && height > 0 ? static_cast<double>(width) / height : 1.0;
        scene = std::make_shared<const SyntheticPanorama>(width, height, magnification);
      }
      return *scene;
    }
  };
  auto scenes = std::make_shared<Scenes>(Scenes{options_.sceneWidth, options_.sceneHeight, nullptr, nullptr});
  auto device = options_.device ? options_.device : Device::main();
  // A frame is drawn anew only when the device has turned or tilted, or the interface has.
  struct Shown {
    double heading = 0.0;
    double pitch = 0.0;
    DeviceOrientation orientation = DeviceOrientation::portrait;
    std::shared_ptr<const VideoFrame> frame;
  };
  auto shown = std::make_shared<Shown>();
  SyntheticStream::Source source = [scenes, device, shown] {
    const auto& heading = device->heading();
    const double degrees = heading && heading->trueHeading >= 0.0 ? heading->trueHeading : 0.0;
    const DeviceOrientation orientation = heldAs();
    const double pitch = pitchOf(*device, orientation);
    if (!shown->frame || degrees != shown->heading || pitch != shown->pitch || orientation != shown->orientation) {
      const auto& scene = scenes->forHolding(orientation);
      *shown = {degrees, pitch, orientation, std::make_shared<const VideoFrame>(scene.view(degrees, pitch))};
    }
    return shown->frame;
  };
  return std::shared_ptr<FrameStream>(std::make_shared<SyntheticStream>(std::move(source), options_.framesPerSecond));
}

}  // namespace platform
