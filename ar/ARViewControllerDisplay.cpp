// The display loop and the reactions to the tracking manager's reports.
#include "ar/ARDataSource.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "ar/HeadingSmoothing.h"
#include "ar/OverlayView.h"
#include "platform/capture/CaptureSession.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/DoubleText.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Label.h"

namespace ar {

void ARViewController::startCameraAndTracking(bool notifyLocationFailure) {
  cameraSession_->startRunning();
  trackingManager_->startTracking(notifyLocationFailure);
  // The link holds the controller weakly: a controller let go while on
  // screen is destroyed, and its destruction invalidates the link. A link
  // this replaces is only let go; the stop sequence is what invalidates.
  const std::weak_ptr<ARViewController> weak = weakAs<ARViewController>();
  displayTimer_ = platform::DisplayLink::create([weak] {
    if (auto self = weak.lock()) self->displayTimerTick();
  });
  displayTimer_->addToRunLoop(platform::RunLoop::main());
}

void ARViewController::displayTimerTick() {
  const double heading = trackingManager_->heading();
  currentHeading_ = smoothHeading(currentHeading_, heading, headingSmoothingFactor());
  overlayView_->setFrame(overlayFrame());
  updateVisibleAnnotationViews();
  if (debugLabel_) debugLabel_->setText("Heading: " + platform::doubleText(heading));
}

void ARViewController::arTrackingManagerDidUpdateUserLocation(ARTrackingManager&, const platform::LocationRef&) {
  // The report's location is the manager's own user location.
  if (const auto& user = trackingManager_->userLocation()) lastLocation_ = user;
  if (shouldReloadAnnotations_) {
    reloadAnnotations();
  } else if (!activeAnnotations_.empty()) {
    reload(true, true, false);
  }
  if (uiOptions_.debugEnabled) showDebugMarker(platform::Color::redColor());
}

void ARViewController::arTrackingManagerDidUpdateReloadLocation(ARTrackingManager&,
                                                                const platform::LocationRef& location) {
  const auto source = dataSource();
  if (location && source && source->implements(ARDataSource::Operation::shouldReloadWithLocation)) {
    setAnnotations(source->arShouldReloadWithLocation(*this, location));
  } else {
    reloadAnnotations();
  }
  if (uiOptions_.debugEnabled) showDebugMarker(platform::Color::blueColor());
}

void ARViewController::arTrackingManagerDidFailToFindLocationAfter(ARTrackingManager&, double seconds) {
  if (onDidFailToFindLocation_) onDidFailToFindLocation_(seconds, lastLocation_ != nullptr);
}

void ARViewController::logText(const std::string& text) {
  if (debugLabel_) debugLabel_->setText(text);
}

}  // namespace ar
