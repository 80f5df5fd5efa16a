// The camera picture behind the overlay: a capture session fed by the back
// camera and its preview layer at the bottom of the view's layer.
#include "ar/ARViewController.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureSession.h"
#include "platform/capture/CaptureVideoPreviewLayer.h"
#include "platform/core/Console.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace ar {

namespace {

constexpr const char* kCameraErrorDomain = "Veltarama";

platform::Error cameraError(int code, const char* description) {
  return platform::Error{kCameraErrorDomain, code, {{platform::Error::kDescriptionKey, description}}};
}

}  // namespace

ARViewController::CaptureSessionResult ARViewController::createCaptureSession() {
  const auto devices = platform::CaptureDevice::devices();
  if (!devices) return {nullptr, cameraError(10000, "Back video device not found.")};
  std::shared_ptr<platform::CaptureDevice> camera;
  for (const auto& device : *devices) {
    if (device && device->position() == platform::CaptureDevicePosition::back) {
      camera = device;
      break;
    }
  }
  if (!camera) return {nullptr, cameraError(10000, "Back video device not found.")};

  // The platform's reason stays here: callers learn only that the input failed.
  auto input = platform::CaptureDeviceInput::create(camera);
  if (!input) return {nullptr, cameraError(10001, "Error creating capture device input.")};

  auto session = std::make_shared<platform::CaptureSession>();
  if (!session->canAddInput(input.value())) return {session, cameraError(10002, "Error adding video input.")};
  session->addInput(input.value());
  return {session, std::nullopt};
}

void ARViewController::loadCamera() {
  if (cameraLayer_) {
    cameraLayer_->removeFromSuperlayer();
    cameraLayer_.reset();
  }
  auto [session, error] = createCaptureSession();
  if (error || !session) {
    // A refused session is dropped here; the one held before stays.
    platform::Console::line(
        "Veltarama: Cannot create capture session, use createCaptureSession method to check if device is capable for "
        "augmented reality.");
    return;
  }
  cameraSession_ = std::move(session);
  auto layer = platform::CaptureVideoPreviewLayer::create(cameraSession_);
  if (!layer) return;
  layer->setVideoGravity(platform::VideoGravity::resizeAspectFill);
  // Index 0 of the view's layer lies beneath every subview: overlay and buttons.
  view()->layer()->insertSublayer(layer, 0);
  cameraLayer_ = std::move(layer);
}

}  // namespace ar
