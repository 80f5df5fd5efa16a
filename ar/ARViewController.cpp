// The screen's set-up, settings, life cycle, rotation and close button.
#include "ar/ARViewController.h"

#include <algorithm>

#include "ar/ARAnnotation.h"
#include "ar/ARAnnotationView.h"
#include "ar/ARTrackingManager.h"
#include "ar/DebugLocationNotification.h"
#include "ar/OverlayGeometry.h"
#include "ar/OverlayView.h"
#include "platform/capture/CaptureSession.h"
#include "platform/capture/CaptureVideoPreviewLayer.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/ResourceBundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Autoresizing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/TransitionCoordinator.h"

namespace ar {

namespace {

constexpr std::int64_t kHighestVerticalLevel = 10;
constexpr std::int64_t kMostVisibleAnnotations = 500;

}  // namespace

ARViewController::ARViewController() = default;

ARViewController::ARViewController(std::string nibName) : platform::ViewController(std::move(nibName)) {}

ARViewController::ARViewController(platform::Decoder& decoder) : platform::ViewController(decoder) {}

// Unregisters every handler that initializeInternal added, since each is keyed by this pointer,
// and then stops the session, the tracker and the display link.
ARViewController::~ARViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  stopCameraAndTracking();
}

// initializeInternal takes weak references to the controller, so it runs from here, after
// construction, rather than from a constructor.
void ARViewController::didConstruct() {
  platform::ViewController::didConstruct();
  initializeInternal();
}

void ARViewController::initializeInternal() {
  // Later calls return at once, so the delegate, defaults and observers are set up only on the
  // first call.
  if (initialized_) return;
  initialized_ = true;
  trackingManager_->setDelegate(weakAs<ARViewController>());
  // Defaults are level 5, 100 visible annotations and distance 0, which means no distance limit.
  setMaxVerticalLevel(5);
  setMaxVisibleAnnotations(100);
  setMaxDistance(0.0);

  // Handlers hold the controller weakly; its destruction removes them.
  auto& center = platform::NotificationCenter::defaultCenter();
  const std::weak_ptr<ARViewController> weak = weakAs<ARViewController>();
  center.addObserver(this, kNotificationLocationSet, [weak](const platform::Notification& notification) {
    if (auto self = weak.lock()) self->locationNotification(notification);
  });
  center.addObserver(this, platform::Application::kWillEnterForegroundNotification,
                     [weak](const platform::Notification& notification) {
                       if (auto self = weak.lock()) self->appWillEnterForeground(notification);
                     });
  center.addObserver(this, platform::Application::kDidEnterBackgroundNotification,
                     [weak](const platform::Notification& notification) {
                       if (auto self = weak.lock()) self->appDidEnterBackground(notification);
                     });
}

// --- Settings ---

void ARViewController::setMaxVerticalLevel(std::int64_t level) {
  // For example, 12 stores 10 and 7 stores 7, while -3 passes through unchanged as -3.
  maxVerticalLevel_ = std::min(level, kHighestVerticalLevel);
}

void ARViewController::setMaxVisibleAnnotations(std::int64_t count) {
  // For example, 800 stores 500 and 100 stores 100.
  maxVisibleAnnotations_ = std::min(count, kMostVisibleAnnotations);
}

void ARViewController::setTrackingManager(std::shared_ptr<ARTrackingManager> manager) {
  trackingManager_ = std::move(manager);
}

void ARViewController::setCloseButtonImage(platform::ImageRef image) {
  closeButtonImage_ = std::move(image);
  // Before the button exists, the image waits in closeButtonImage_, and addCloseButton applies it
  // when it builds the button.
  if (closeButton_) closeButton_->setImage(closeButtonImage_, platform::ControlState::normal);
}

void ARViewController::setDebugEnabled(bool enabled) {
  debugEnabled_ = enabled;
  // This keeps both flags in step, but a later setUiOptions can set uiOptions_.debugEnabled to a
  // different value.
  uiOptions_.debugEnabled = enabled;
}

void ARViewController::setOnDidFailToFindLocation(FailToFindLocationCallback callback) {
  onDidFailToFindLocation_ = std::move(callback);
}

// --- Life cycle ---

void ARViewController::viewWillAppear(bool animated) {
  platform::ViewController::viewWillAppear(animated);
  handleViewWillAppear();
}

void ARViewController::handleViewWillAppear() {
  // The camera is reloaded when there is no preview layer yet or the layer has been detached from
  // the view's layer.
  if (!cameraLayer_ || !cameraLayer_->superlayer()) loadCamera();
  // A detached overlay is not re-added; a new, empty overlay takes its place.
  if (!overlayView_->superview()) {
    overlayView_ = platform::View::make<OverlayView>();
    view()->addSubview(overlayView_);
  }
  // The order is orientation, then layout, then start, so the tracker has the current orientation
  // before tracking begins.
  applyInterfaceOrientation(platform::Application::shared().statusBarOrientation());
  layoutUi();
  startCameraAndTracking(true);
}

void ARViewController::viewDidAppear(bool animated) {
  platform::ViewController::viewDidAppear(animated);
}

void ARViewController::viewDidDisappear(bool animated) {
  platform::ViewController::viewDidDisappear(animated);
  stopCameraAndTracking();
}

void ARViewController::stopCameraAndTracking() {
  cameraSession_->stopRunning();
  trackingManager_->stopTracking();
  // The display link is invalidated and then released, which leaves displayTimer_ null until
  // tracking starts again.
  if (displayTimer_) displayTimer_->invalidate();
  displayTimer_.reset();
}

void ARViewController::viewDidLayoutSubviews() {
  platform::ViewController::viewDidLayoutSubviews();
  handleViewDidLayoutSubviews();
}

void ARViewController::handleViewDidLayoutSubviews() {
  // The close button and the debug interface are added only on the first layout pass, and later
  // passes skip this block.
  if (!didLayoutSubviews_) {
    didLayoutSubviews_ = true;
    if (uiOptions_.closeButtonEnabled) addCloseButton();
    if (uiOptions_.debugEnabled) addDebugUi();
    layoutUi();
    view()->layoutIfNeeded();
  }
  // This is recomputed on every pass because the view's width changes with rotation.
  degreesPerScreen_ = screenWidthInDegrees(view()->bounds().width());
}

void ARViewController::layoutUi() {
  // The camera picture fills the view, while the overlay takes its own offset frame.
  if (cameraLayer_) cameraLayer_->setFrame(view()->bounds());
  overlayView_->setFrame(overlayFrame());
}

platform::Rect ARViewController::overlayFrame() {
  const platform::Rect bounds = view()->bounds();
  // The x origin follows the smoothed heading and the y origin follows the pitch. The width is the
  // fixed overlay width, and the height equals the view's height.
  return {overlayOriginX(bounds.width(), currentHeading_), overlayOriginY(trackingManager_->calculatePitch()),
          overlayViewWidth, bounds.height()};
}

void ARViewController::appDidEnterBackground(const platform::Notification&) {
  if (!isViewLoaded() || !view()->window()) return;
  // Only tracking stops here; the camera session is left as it is.
  trackingManager_->stopTracking();
}

void ARViewController::appWillEnterForeground(const platform::Notification&) {
  if (!isViewLoaded() || !view()->window()) return;
  // Each annotation is unlinked from its view and every view is removed. The flag then marks that
  // the annotations need a reload before views exist again.
  for (const auto& annotation : annotations_) annotation->setAnnotationView(nullptr);
  for (const auto& annotationView : annotationViews_) annotationView->removeFromSuperview();
  annotationViews_.clear();
  shouldReloadAnnotations_ = true;
  // Stopping before starting restarts tracking even if it never stopped.
  trackingManager_->stopTracking();
  trackingManager_->startTracking(true);
}

void ARViewController::closeButtonTap() {
  // Without a presenting screen, the tap does nothing.
  if (auto presenting = presentingViewController()) presenting->dismiss(true);
}

// --- Rotation ---

void ARViewController::viewWillTransitionToSize(platform::Size size, platform::TransitionCoordinator& coordinator) {
  platform::ViewController::viewWillTransitionToSize(size, coordinator);
  // The step alongside the animation keeps the controller alive until it has
  // run; the completion step does not.
  auto self = sharedAs<ARViewController>();
  const std::weak_ptr<ARViewController> weak = self;
  coordinator.animateAlongsideTransition(
      [self] { self->applyInterfaceOrientation(platform::Application::shared().statusBarOrientation()); },
      [weak] {
        if (auto controller = weak.lock()) controller->layoutAndReloadOnOrientationChange();
      });
}

void ARViewController::layoutAndReloadOnOrientationChange() {
  platform::Transaction::begin();
  // With implicit actions disabled, the overlay and annotation views jump to their new frames
  // instead of animating.
  platform::Transaction::setDisableActions(true);
  layoutUi();
  // Only the placement is redone here; distances, levels and views stay as they were.
  positionAnnotationViews();
  platform::Transaction::commit();
}

// The interface orientation's raw number names the video orientation and the
// device orientation alike; a landscape interface turned right is a device
// turned left, which the shared numbering already gives.
void ARViewController::applyInterfaceOrientation(platform::InterfaceOrientation orientation) {
  if (cameraLayer_) {
    // The camera is turned only when a preview layer and a connection that supports video
    // orientation exist, whereas the tracker below always receives the orientation.
    if (auto connection = cameraLayer_->connection(); connection && connection->isVideoOrientationSupported()) {
      connection->setVideoOrientation(static_cast<platform::VideoOrientation>(orientation));
    }
  }
  trackingManager_->setOrientation(static_cast<platform::DeviceOrientation>(orientation));
}

// --- Close button ---

void ARViewController::addCloseButton() {
  // Removing the earlier button first means repeated calls leave exactly one close button in the
  // view.
  if (closeButton_) closeButton_->removeFromSuperview();
  // The bundled image is used only when no image was set; if that resource is missing, the button
  // is made without an image.
  if (!closeButtonImage_) {
    if (auto path = platform::ResourceBundle::main().pathForResource("vlta_close", "png")) {
      setCloseButtonImage(platform::Image::fromFile(*path));
    }
  }
  auto button = platform::View::make<platform::Button>(platform::ButtonType::custom);
  button->setAccessibilityIdentifier(kCloseButtonIdentifier);
  button->setImage(closeButtonImage_, platform::ControlState::normal);
  // The button is a 40 by 40 square, 5 points from the top and right edges; with a width of 375 it
  // sits at x 330. The autoresizing mask keeps it pinned to the top right.
  button->setFrame({view()->bounds().width() - 45.0, 5.0, 40.0, 40.0});
  button->addTarget(sharedAs<ARViewController>(), &ARViewController::closeButtonTap,
                    platform::ControlEvent::touchUpInside);
  button->setAutoresizingMask(platform::Autoresizing::flexibleLeftMargin |
                              platform::Autoresizing::flexibleBottomMargin);
  view()->addSubview(button);
  closeButton_ = button;
}

}  // namespace ar
