#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ar/AnnotationList.h"
#include "platform/maps/AnnotationMapViewDelegate.h"
#include "platform/sensors/LocationManagerDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
class AnnotationMapView;
class Button;
class Decoder;
class GestureRecognizer;
class LocationManager;
}  // namespace platform

namespace ar {

class ARAnnotation;

// The AR view's debug map: one pin per annotation, titled with its azimuth,
// vertical level and distance, on a map that turns with the compass while
// the screen is visible. A long press picks a test location and announces it
// with kNotificationLocationSet; the AR view controller that hears it pins
// its user location there and closes this screen.
//
// Its view comes from the view file kViewFileName, which connects `mapView`,
// makes this controller the map's delegate and wires the long press and the
// close button. Made with platform::Object::make; main thread only.
class DebugMapViewController : public platform::ViewController,
                               public platform::AnnotationMapViewDelegate,
                               public platform::LocationManagerDelegate {
 public:
  static constexpr const char* kViewFileName = "DebugMapViewController";

  // The screen whose view is the first view of the view file `nibName`.
  explicit DebugMapViewController(std::string nibName = kViewFileName);
  explicit DebugMapViewController(platform::Decoder& decoder);

  // The pin title of one annotation: its title ("" when absent), then the
  // azimuth in degrees, the vertical level and the distance in metres, the
  // numbers rounded to whole units: "Cafe, AZ: 45, VL: 2, 734m".
  static std::string pinTitle(const ARAnnotation& annotation);

  // The map of the view file; absent until the view is loaded, and when the
  // file has none (then every step that needs the map does nothing).
  std::shared_ptr<platform::AnnotationMapView> mapView() const { return mapView_.lock(); }
  const std::optional<AnnotationList>& annotations() const { return annotations_; }
  const std::shared_ptr<platform::LocationManager>& locationManager() const { return locationManager_; }
  // Degrees; the last true heading received, as reported (negative when the
  // compass has none).
  double heading() const { return heading_; }
  // True while the map's region is changing, from its will-change report to
  // its did-change report.
  bool interactionInProgress() const { return interactionInProgress_; }

  // Keeps the list, replacing any earlier one, and pins it at once when the
  // view is loaded (else when it loads). Pins are never removed: a second
  // list on a loaded map adds a second set.
  void addAnnotations(const AnnotationList& annotations);

  // Actions of the view file.
  // Posts the picked location once, when the press begins.
  void longTap(platform::GestureRecognizer* sender);
  // Asks the presenting screen to close this one, animated.
  void closeButtonTap(platform::Button* sender);

  // --- Life cycle, called by the platform ---

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // --- Reports ---

  void locationManagerDidUpdateHeading(platform::LocationManager& manager, const platform::Heading& heading) override;
  void mapViewRegionWillChangeAnimated(platform::AnnotationMapView& mapView, bool animated) override;
  void mapViewRegionDidChangeAnimated(platform::AnnotationMapView& mapView, bool animated) override;

  void outlets(platform::OutletTable& table) override;
  void actions(platform::ActionTable& table) override;

 protected:
  // One pin per annotation with a location, in list order, all added and
  // then shown at once (not animated), also when there are none.
  virtual void addDebugAnnotations(const AnnotationList& annotations);

 private:
  std::weak_ptr<platform::AnnotationMapView> mapView_;
  std::optional<AnnotationList> annotations_;
  std::shared_ptr<platform::LocationManager> locationManager_;
  double heading_ = 0.0;
  bool interactionInProgress_ = false;
};

}  // namespace ar
