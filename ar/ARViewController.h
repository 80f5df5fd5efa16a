#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ar/ARTrackingManager.h"
#include "ar/ARTrackingManagerDelegate.h"
#include "ar/AnnotationList.h"
#include "ar/OverlayView.h"
#include "ar/UiOptions.h"
#include "platform/capture/CaptureSession.h"
#include "platform/core/Error.h"
#include "platform/core/NotificationCenter.h"
#include "platform/geo/Location.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
class CaptureVideoPreviewLayer;
class DisplayLink;
class Label;
}  // namespace platform

namespace ar {

class ARAnnotationView;
class ARDataSource;

// The AR view's screen: the rear-camera picture with, over it, an overlay
// that spans the whole horizon (14 points per degree) and carries one view
// per active annotation. Every display frame the overlay moves so that the
// heading lies in the middle of the screen and the pitch lifts or lowers it;
// location reports reload the annotations' distances, levels and views.
//
// Made with platform::Object::make<ARViewController>(), which runs the
// one-time set-up initializeInternal() after construction. Main thread only.
class ARViewController : public platform::ViewController, public ARTrackingManagerDelegate {
 public:
  // The close button's accessibility identifier, by which tours find it.
  static constexpr const char* kCloseButtonIdentifier = "arCloseButton";
  // (seconds since the location search began, whether a location had been reported before)
  using FailToFindLocationCallback = std::function<void(double, bool)>;
  using AnnotationViewList = std::vector<std::shared_ptr<ARAnnotationView>>;

  // The outcome of building a capture session: the session (absent when the
  // device cannot give one) and the error that stopped it, if any.
  struct CaptureSessionResult {
    std::shared_ptr<platform::CaptureSession> session;
    std::optional<platform::Error> error;
  };

  ARViewController();
  explicit ARViewController(std::string nibName);
  explicit ARViewController(platform::Decoder& decoder);
  ~ARViewController() override;

  // --- Settings, set by the app after construction — ARViewController.cpp ---

  // Held without ownership.
  virtual std::shared_ptr<ARDataSource> dataSource() const { return dataSource_.lock(); }
  virtual void setDataSource(std::weak_ptr<ARDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  virtual unsigned interfaceOrientationMask() const { return interfaceOrientationMask_; }
  virtual void setInterfaceOrientationMask(unsigned mask) { interfaceOrientationMask_ = mask; }
  // Highest level shown; stores at most 10 (no lower bound).
  virtual std::int64_t maxVerticalLevel() const { return maxVerticalLevel_; }
  virtual void setMaxVerticalLevel(std::int64_t level);
  // Most annotations placed at once; stores at most 500 (no lower bound).
  virtual std::int64_t maxVisibleAnnotations() const { return maxVisibleAnnotations_; }
  virtual void setMaxVisibleAnnotations(std::int64_t count);
  // Metres; 0 means no limit.
  virtual double maxDistance() const { return maxDistance_; }
  virtual void setMaxDistance(double metres) { maxDistance_ = metres; }
  // Replacing the manager does not make this controller its delegate.
  virtual const std::shared_ptr<ARTrackingManager>& trackingManager() const { return trackingManager_; }
  virtual void setTrackingManager(std::shared_ptr<ARTrackingManager> manager);
  // Also the close button's image, when the button exists.
  virtual platform::ImageRef closeButtonImage() const { return closeButtonImage_; }
  virtual void setCloseButtonImage(platform::ImageRef image);
  // Also sets uiOptions().debugEnabled.
  virtual bool debugEnabled() const { return debugEnabled_; }
  virtual void setDebugEnabled(bool enabled);
  // Weight of the new compass heading in each display frame; 1 is no smoothing.
  virtual double headingSmoothingFactor() const { return headingSmoothingFactor_; }
  virtual void setHeadingSmoothingFactor(double factor) { headingSmoothingFactor_ = factor; }
  virtual const FailToFindLocationCallback& onDidFailToFindLocation() const { return onDidFailToFindLocation_; }
  virtual void setOnDidFailToFindLocation(FailToFindLocationCallback callback);
  virtual const UiOptions& uiOptions() const { return uiOptions_; }
  virtual void setUiOptions(const UiOptions& options) { uiOptions_ = options; }

  // --- Annotations — ARViewControllerAnnotations.cpp ---

  // Keeps those with a valid location, in order, and reloads.
  virtual void setAnnotations(const AnnotationList& annotations);
  virtual const AnnotationList& getAnnotations() const { return annotations_; }
  // A full reload now, or at the next location report when there is no user
  // location yet or the view is not loaded.
  virtual void reloadAnnotations();

  // --- Life cycle, called by the platform — ARViewController.cpp ---

  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransitionToSize(platform::Size size, platform::TransitionCoordinator& coordinator) override;
  bool prefersStatusBarHidden() const override { return true; }
  bool shouldAutorotate() const override { return true; }
  unsigned supportedInterfaceOrientations() const override { return interfaceOrientationMask(); }
  // The notification is not read. Both do nothing while the view is in no window.
  virtual void appDidEnterBackground(const platform::Notification& notification);
  virtual void appWillEnterForeground(const platform::Notification& notification);
  // Dismisses the screen through its presenting screen, animated.
  void closeButtonTap();

  // --- Tracking reports — ARViewControllerDisplay.cpp ---

  void arTrackingManagerDidUpdateUserLocation(ARTrackingManager& manager,
                                              const platform::LocationRef& location) override;
  void arTrackingManagerDidUpdateReloadLocation(ARTrackingManager& manager,
                                                const platform::LocationRef& location) override;
  void arTrackingManagerDidFailToFindLocationAfter(ARTrackingManager& manager, double seconds) override;
  void logText(const std::string& text) override;

  // --- Camera — ARViewControllerCamera.cpp ---

  // A session fed by the back camera; touches no field, so it also tells
  // whether the device can show a camera picture.
  virtual CaptureSessionResult createCaptureSession();
  // Puts a preview of a new session at the bottom of the view, or prints
  // why it could not.
  virtual void loadCamera();

  // --- State, read-only; overlayFrame in ARViewController.cpp ---

  const std::shared_ptr<OverlayView>& overlayView() const { return overlayView_; }
  const AnnotationList& activeAnnotations() const { return activeAnnotations_; }
  const AnnotationViewList& annotationViews() const { return annotationViews_; }
  bool shouldReloadAnnotations() const { return shouldReloadAnnotations_; }
  // Degrees of azimuth across the view's width, set at every layout pass.
  double degreesPerScreen() const { return degreesPerScreen_; }
  // Degrees; the smoothed heading that positions the overlay.
  double currentHeading() const { return currentHeading_; }
  const platform::LocationRef& lastLocation() const { return lastLocation_; }
  const std::shared_ptr<platform::CaptureSession>& cameraSession() const { return cameraSession_; }
  const std::shared_ptr<platform::CaptureVideoPreviewLayer>& cameraLayer() const { return cameraLayer_; }
  const std::shared_ptr<platform::DisplayLink>& displayTimer() const { return displayTimer_; }
  const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<platform::Label>& debugLabel() const { return debugLabel_; }
  const std::shared_ptr<platform::Button>& debugMapButton() const { return debugMapButton_; }
  int previosRegion() const { return previosRegion_; }
  // Overlay frame for the current heading and pitch, in the view's
  // coordinates. Reads the pitch, which advances its filter.
  platform::Rect overlayFrame();

 protected:
  // Set-up and life cycle — ARViewController.cpp
  void didConstruct() override;
  // The one-time set-up: delegate, defaults and observers. Once only.
  virtual void initializeInternal();
  virtual void handleViewWillAppear();
  virtual void handleViewDidLayoutSubviews();

  // The annotation pipeline: distances, active set, levels, views — ARViewControllerAnnotations.cpp
  virtual void reload(bool updateDistances, bool updateLevels, bool rebuildViews);
  // With no user location nothing changes.
  virtual void updateDistancesAndAzimuths(bool sortByDistance, bool onlyActive);
  void selectActiveAnnotations();
  virtual void assignInitialVerticalLevels();
  virtual void resolveVerticalLevels();

  // View placement — ARViewControllerPlacement.cpp
  virtual void rebuildAnnotationViews();
  // A view whose width the level resolution measures; not linked or kept.
  virtual std::shared_ptr<ARAnnotationView> referenceAnnotationView();
  virtual void positionAnnotationViews();
  virtual void updateVisibleAnnotationViews();

  // The display loop, once per display frame — ARViewControllerDisplay.cpp; stopping in ARViewController.cpp
  virtual void displayTimerTick();
  virtual void startCameraAndTracking(bool notifyLocationFailure);
  void stopCameraAndTracking();

  // Layout, rotation and the close button — ARViewController.cpp
  virtual void layoutUi();
  virtual void layoutAndReloadOnOrientationChange();
  virtual void applyInterfaceOrientation(platform::InterfaceOrientation orientation);
  virtual void addCloseButton();

  // Debug interface — ARViewControllerDebug.cpp. The picked location arrives under "location" as a
  // platform::LocationRef; anything else there is ignored.
  virtual void locationNotification(const platform::Notification& notification);
  virtual void debugButtonTap();
  virtual void addDebugUi();

 private:
  // Debug interface — ARViewControllerDebug.cpp.
  void showDebugMarker(const platform::Color& color);

  std::weak_ptr<ARDataSource> dataSource_;
  unsigned interfaceOrientationMask_ = platform::InterfaceOrientationMask::all;
  std::int64_t maxVerticalLevel_ = 0;
  std::int64_t maxVisibleAnnotations_ = 0;
  double maxDistance_ = 0.0;
  std::shared_ptr<ARTrackingManager> trackingManager_ = ARTrackingManager::create();
  platform::ImageRef closeButtonImage_;
  bool debugEnabled_ = false;
  double headingSmoothingFactor_ = 1.0;
  FailToFindLocationCallback onDidFailToFindLocation_;
  UiOptions uiOptions_;
  bool initialized_ = false;
  std::shared_ptr<platform::CaptureSession> cameraSession_ = std::make_shared<platform::CaptureSession>();
  std::shared_ptr<OverlayView> overlayView_ = platform::View::make<OverlayView>();
  std::shared_ptr<platform::DisplayLink> displayTimer_;
  std::shared_ptr<platform::CaptureVideoPreviewLayer> cameraLayer_;
  AnnotationViewList annotationViews_;
  int previosRegion_ = 0;
  double degreesPerScreen_ = 0.0;
  bool shouldReloadAnnotations_ = false;
  AnnotationList annotations_;
  AnnotationList activeAnnotations_;
  std::shared_ptr<platform::Button> closeButton_;
  double currentHeading_ = 0.0;
  platform::LocationRef lastLocation_;
  std::shared_ptr<platform::Label> debugLabel_;
  std::shared_ptr<platform::Button> debugMapButton_;
  bool didLayoutSubviews_ = false;
};

}  // namespace ar
