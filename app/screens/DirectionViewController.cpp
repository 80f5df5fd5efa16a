/*
 * Runs the detail screen of one place. viewDidLoad loads the panel, requests the place details,
 * then sets up the map and shows the marker, the panel and the route request. The details answer
 * is read off the main thread and handed to the main loop before place or labels change, and the
 * route answer draws the first route in a fixed colour. The map delegate callbacks hide the panel
 * on a map tap, show it again on a marker tap, and move it with the camera. customInfoWindow,
 * tappedMarker and place are the state all these steps share.
 */
#include "app/screens/DirectionViewController.h"

#include <utility>

#include "app/places/PlacesLoader.h"
#include "app/screens/InfoView.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/MarkerIcon.h"
#include "app/screens/MyMarker.h"
#include "app/screens/PanelStyle.h"
#include "app/screens/PlacePhoto.h"
#include "app/screens/RouteDrawing.h"
#include "platform/core/MainLoopRelease.h"
#include "platform/core/RunLoop.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Marker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletTable.h"

namespace app {

namespace {

// Zoom level of the camera centred on the destination.
constexpr float kZoom = 15.0F;

// The text under `key` of `result`, when it is text.
std::optional<std::string> textAt(const nlohmann::json& result, const char* key) {
  // A missing key and a value that is not text both give nullopt, so a numeric phone field is
  // ignored.
  const auto found = result.find(key);
  if (found == result.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

DirectionViewController::~DirectionViewController() = default;

void DirectionViewController::outlets(platform::OutletTable& table) {
  platform::ViewController::outlets(table);
  table.add("placeMapView", placeMapView);
}

void DirectionViewController::viewDidLoad() {
  platform::ViewController::viewDidLoad();
  setTitle("Direction");
  // The panel is loaded first because showDirection and updateContactLabels fill it; when loading
  // fails, both skip the panel.
  customInfoWindow = Object::make<InfoView>()->loadView();
  if (place) {
    // The handler's holds on this screen and the place are let go on the
    // main loop: both own views, which are destroyed only there.
    PlacesLoader().loadPlaceDetails(*place,
                                    [self = platform::releasedOnMainLoop(sharedAs<DirectionViewController>())](
                                        std::optional<JsonDictionary> details, std::optional<platform::Error> error) {
                                      self->handlePlaceDetails(details, error);
                                    });
  }
  // Without a place no details are requested, and configureMap and showDirection also return
  // early.
  configureMap();
  showDirection();
}

void DirectionViewController::configureMap() {
  // Without a destination the map keeps its own camera and gets no delegate, so marker taps and
  // camera moves never reach this screen.
  if (!place || !place->desLocation) return;
  auto map = placeMapView.lock();
  if (!map) return;
  const auto destination = place->desLocation->coordinate();
  map->setCamera(platform::MapCamera::make(destination.latitude, destination.longitude, kZoom));
  map->setDelegate(weakAs<DirectionViewController>());
  map->setMyLocationEnabled(true);
  map->settings().myLocationButton = true;
  map->settings().compassButton = true;
  map->settings().zoomGestures = true;
}

void DirectionViewController::showDirection() {
  // Both locations are needed: without the user's position at search time there is no marker, no
  // panel and no route.
  if (!place || !place->curLocation || !place->desLocation) return;
  const auto source = place->curLocation->coordinate();
  const auto destination = place->desLocation->coordinate();
  auto map = placeMapView.lock();

  auto marker = std::make_shared<MyMarker>();
  marker->setPosition(destination);
  marker->setIcon(markerIcon(searchKey));
  marker->setMap(map);
  // Kept so that mapViewDidChange can move the panel after the marker as the camera moves.
  tappedMarker = marker;

  if (map) showPanelOver(*map, *marker);

  // Route answers arrive on the main thread, so this handler holds the screen directly until it
  // runs.
  platform::RouteService().calculate(platform::RouteRequest{source, destination},
                                     [self = sharedAs<DirectionViewController>()](
                                         std::optional<platform::RouteResponse> response,
                                         std::optional<platform::Error> error) { self->drawRoute(response, error); });
}

void DirectionViewController::showPanelOver(platform::MapView& mapView, const platform::Marker& marker) {
  if (!customInfoWindow || !place) return;
  auto& panel = *customInfoWindow;
  stylePanel(panel);
  if (auto photo = panel.imagePlace.lock()) photo->layer()->setCornerRadius(kPanelCornerRadius);
  // A place that is not open now reads "Close".
  if (auto label = panel.lblOpen.lock()) label->setText(place->openNow ? "Open" : "Close");
  placePanelOver(mapView, marker);
  if (auto label = panel.lblTitle.lock()) label->setText(isolated(place->placeName));
  if (auto label = panel.lblAddress.lock()) label->setText("Address: " + isolated(place->address));
  if (auto photo = panel.imagePlace.lock()) showPlacePhoto(*photo, place->imageUrl);
  // Each marker tap adds the panel again, which brings it back after a map tap has removed it.
  mapView.addSubview(customInfoWindow);
}

void DirectionViewController::placePanelOver(platform::MapView& mapView, const platform::Marker& marker) {
  // The panel is centred on the marker's screen point and raised by kPanelRise; a marker at (200,
  // 300) puts the panel's centre at (200, 190).
  auto center = mapView.projection().pointForCoordinate(marker.position());
  center.y -= kPanelRise;
  customInfoWindow->setCenter(center);
}

void DirectionViewController::handlePlaceDetails(const std::optional<JsonDictionary>& details,
                                                 const std::optional<platform::Error>&) {
  // Errors are ignored: with no answer, or no object under "result", the labels keep their earlier
  // text.
  if (!details) return;
  const auto result = details->find("result");
  if (result == details->end() || !result->second.is_object()) return;
  auto phoneNumber = textAt(result->second, "formatted_phone_number");
  auto website = textAt(result->second, "website");
  // The fields are read on the HTTP thread, but place is written and the labels are set only in
  // this posted task, which keeps the screen alive until it runs.
  platform::RunLoop::main().post(
      [self = sharedAs<DirectionViewController>(), phoneNumber = std::move(phoneNumber), website = std::move(website)] {
        if (!self->place) return;
        // A field missing from the answer leaves the place's earlier value, and the labels show
        // that value.
        if (phoneNumber) self->place->phoneNumber = *phoneNumber;
        if (website) self->place->website = *website;
        self->updateContactLabels(*self->place);
      });
}

void DirectionViewController::updateContactLabels(const Place& shown) {
  if (!customInfoWindow) return;
  if (auto label = customInfoWindow->lblPhoneNumber.lock()) label->setText("Phone Num: " + isolated(shown.phoneNumber));
  if (auto label = customInfoWindow->lblWebsite.lock()) label->setText("Website: " + isolated(shown.website));
}

void DirectionViewController::drawRoute(const std::optional<platform::RouteResponse>& response,
                                        const std::optional<platform::Error>& error) {
  // The map may already be gone; drawFirstRoute is handed whatever the outlet still holds.
  drawFirstRoute(response, error, placeMapView.lock(), platform::Color::fromBytes(239, 91, 48));
}

bool DirectionViewController::mapViewDidTap(platform::MapView&, const std::shared_ptr<platform::Marker>& marker) {
  auto map = placeMapView.lock();
  // My-location is switched on again with every marker tap, even when there is no place.
  if (map) map->setMyLocationEnabled(true);
  if (!place || !map) return false;
  showPanelOver(*map, *marker);
  return false;
}

std::shared_ptr<platform::View> DirectionViewController::mapViewMarkerInfoWindow(
    platform::MapView&, const std::shared_ptr<platform::Marker>&) {
  // Every marker gets a zero-sized empty view from the map; the panel the user sees is the
  // screen's own view, added in showPanelOver.
  return platform::View::make<platform::View>(platform::Rect{});
}

void DirectionViewController::mapViewDidTapAt(platform::MapView&, const platform::Coordinate&) {
  // The panel is only taken off the map, not released, so a marker tap can put it back.
  if (customInfoWindow) customInfoWindow->removeFromSuperview();
}

void DirectionViewController::mapViewDidChange(platform::MapView& mapView, const platform::MapCamera&) {
  // The panel follows the camera only once showDirection has set tappedMarker.
  if (tappedMarker && customInfoWindow) placePanelOver(mapView, *tappedMarker);
}

}  // namespace app
