// The camera picture behind the overlay.
//
// Until the camera set-up is built, the session has no device: `cameraLayer`
// stays absent and the view shows its own background, as on a device
// without a camera.
#include "ar/ARViewController.h"
#include "platform/capture/CaptureSession.h"

namespace ar {

ARViewController::CaptureSessionResult ARViewController::createCaptureSession() {
  return {std::make_shared<platform::CaptureSession>(), std::nullopt};
}

void ARViewController::loadCamera() {}

}  // namespace ar
