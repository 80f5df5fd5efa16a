// The camera picture behind the overlay.
//
// Until the camera layer serves the AR view there is no preview layer: the
// session has no device, `cameraLayer` stays absent and the view shows its
// own background, as on a device without a camera.
#include "ar/ARViewController.h"
#include "platform/capture/CaptureSession.h"

namespace ar {

ARViewController::CaptureSessionResult ARViewController::createCaptureSession() {
  return {std::make_shared<platform::CaptureSession>(), std::nullopt};
}

void ARViewController::loadCamera() {}

// Whether `cameraLayer` exists and lies in a layer tree.
bool ARViewController::cameraLayerAttached() const {
  return false;
}

// `cameraLayer`, when it exists, covers the view's bounds.
void ARViewController::layoutCameraLayer() {}

// The preview's connection, when it supports it, takes the video
// orientation with the interface orientation's raw number.
void ARViewController::applyVideoOrientation(platform::InterfaceOrientation) {}

}  // namespace ar
