/*
 * Runs the debug map screen. The view file supplies the map through the outlet table, and
 * viewDidLoad pins any list kept by addAnnotations and makes this controller the location
 * manager's delegate. Heading reports then turn the map's camera between viewDidAppear and
 * viewDidDisappear, except while the region-change reports have set interactionInProgress_. A long
 * press converts the pressed point to a coordinate and posts it for the AR view controllers.
 */
#include "ar/DebugMapViewController.h"

#include <cstdio>
#include <vector>

#include "ar/ARAnnotation.h"
#include "ar/DebugLocationNotification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/geo/Location.h"
#include "platform/maps/AnnotationMapView.h"
#include "platform/maps/PointAnnotation.h"
#include "platform/sensors/LocationManager.h"
#include "platform/ui/ActionTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/OutletTable.h"

namespace ar {

DebugMapViewController::DebugMapViewController(std::string nibName)
    : platform::ViewController(std::move(nibName)), locationManager_(std::make_shared<platform::LocationManager>()) {}

DebugMapViewController::DebugMapViewController(platform::Decoder& decoder)
    : platform::ViewController(decoder), locationManager_(std::make_shared<platform::LocationManager>()) {}

std::string DebugMapViewController::pinTitle(const ARAnnotation& annotation) {
  // The conditional yields a temporary string, and the reference extends its life to the end of
  // the function, so title.c_str() below stays valid.
  const std::string& title = annotation.title() ? *annotation.title() : std::string();
  const char* format = "%s, AZ: %.0f, VL: %lld, %.0fm";
  // The cast matches %lld whatever type std::int64_t is on the platform.
  const auto level = static_cast<long long>(annotation.verticalLevel());
  // The first snprintf has no buffer and only measures the text; a negative result means
  // formatting failed, and an empty string is returned.
  const int length =
      std::snprintf(nullptr, 0, format, title.c_str(), annotation.azimuth(), level, annotation.distanceFromUser());
  if (length < 0) return {};
  // The extra byte holds the terminator that snprintf writes, and the resize drops it: "Cafe, AZ:
  // 45, VL: 2, 734m" measures 25, so the buffer is 26.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, title.c_str(), annotation.azimuth(), level,
                annotation.distanceFromUser());
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void DebugMapViewController::viewDidLoad() {
  platform::ViewController::viewDidLoad();
  // Gesture rotation is off, so only compass reports set the camera's heading.
  if (auto map = mapView()) map->setRotateEnabled(false);
  // A list given before the view loaded is pinned here; later lists are pinned by addAnnotations
  // itself.
  if (annotations_) addDebugAnnotations(*annotations_);
  locationManager_->setDelegate(sharedAs<DebugMapViewController>());
}

void DebugMapViewController::viewDidAppear(bool animated) {
  platform::ViewController::viewDidAppear(animated);
  // Heading updates run only while the screen is visible and stop in viewDidDisappear.
  locationManager_->startUpdatingHeading();
}

void DebugMapViewController::viewDidDisappear(bool animated) {
  platform::ViewController::viewDidDisappear(animated);
  locationManager_->stopUpdatingHeading();
}

void DebugMapViewController::addAnnotations(const AnnotationList& annotations) {
  annotations_ = annotations;
  if (isViewLoaded()) addDebugAnnotations(annotations);
}

void DebugMapViewController::addDebugAnnotations(const AnnotationList& annotations) {
  auto map = mapView();
  if (!map) return;
  std::vector<std::shared_ptr<platform::PointAnnotation>> pins;
  for (const auto& annotation : annotations) {
    if (!annotation || !annotation->location()) continue;
    pins.push_back(
        std::make_shared<platform::PointAnnotation>(annotation->location()->coordinate(), pinTitle(*annotation)));
  }
  map->addAnnotations(pins);
  map->showAnnotations(pins, false);
}

void DebugMapViewController::longTap(platform::GestureRecognizer* sender) {
  // Later states of the same press also reach this action and return here.
  if (!sender || sender->state() != platform::GestureRecognizerState::began) return;
  auto map = mapView();
  if (!map) return;
  const platform::Point point = sender->locationInView(map.get());
  // The point was taken in the map's coordinates, so the map converts it relative to itself.
  const platform::Coordinate coordinate = map->convertPointToCoordinate(point, map.get());
  platform::NotificationCenter::defaultCenter().post(
      kNotificationLocationSet, nullptr,
      {{kNotificationLocationKey, platform::Location::make({coordinate.latitude, coordinate.longitude})}});
}

void DebugMapViewController::closeButtonTap(platform::Button* /*sender*/) {
  if (auto presenting = presentingViewController()) presenting->dismiss(true);
}

void DebugMapViewController::locationManagerDidUpdateHeading(platform::LocationManager& /*manager*/,
                                                             const platform::Heading& heading) {
  // The heading is stored even during an interaction, so heading() always holds the latest report.
  heading_ = heading.trueHeading;
  // The camera is not set while the region is changing; the first report after the did-change
  // report turns the map again.
  if (interactionInProgress_) return;
  auto map = mapView();
  if (!map || !map->centerCoordinate().isValid()) return;
  platform::MapCamera camera = map->camera();
  camera.heading = heading_;
  // The copied camera keeps its other values, so only the heading changes.
  map->setCamera(camera, false);
}

void DebugMapViewController::mapViewRegionWillChangeAnimated(platform::AnnotationMapView& /*mapView*/,
                                                             bool /*animated*/) {
  interactionInProgress_ = true;
}

void DebugMapViewController::mapViewRegionDidChangeAnimated(platform::AnnotationMapView& /*mapView*/,
                                                            bool /*animated*/) {
  interactionInProgress_ = false;
}

void DebugMapViewController::outlets(platform::OutletTable& table) {
  platform::ViewController::outlets(table);
  // mapView_ is held weakly, so mapView() returns null once the map is gone.
  table.add("mapView", mapView_);
}

void DebugMapViewController::actions(platform::ActionTable& table) {
  platform::ViewController::actions(table);
  // These names must match the actions that the view file wires.
  table.add("longTap", &DebugMapViewController::longTap);
  table.add("closeButtonTap", &DebugMapViewController::closeButtonTap);
}

}  // namespace ar
