/*
 * The map screen for one place category: it zooms to the user once a location fix is accurate
 * enough, asks the places service for nearby places, and puts a marker for each on the map. A tap
 * on a marker fills and shows a single reused info window over it, which follows the marker as the
 * camera moves. The places found also feed the AR view; a touch on an AR label, or the info
 * window's direction button, opens the direction screen with the chosen place. Place results
 * arrive on another thread and are posted to the main loop before any screen state changes.
 */
#include "app/screens/ViewController.h"

#include <utility>

#include "app/places/AppSettings.h"
#include "app/places/NearbyResults.h"
#include "app/places/PlacesLoader.h"
#include "app/screens/ARDebugOption.h"
#include "app/screens/AnnotationView.h"
#include "app/screens/DirectionViewController.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/MarkerIcon.h"
#include "app/screens/PanelStyle.h"
#include "app/screens/PlaceLabel.h"
#include "app/screens/PlacePhoto.h"
#include "app/screens/RouteDrawing.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "platform/core/Console.h"
#include "platform/core/DoubleText.h"
#include "platform/core/MainLoopRelease.h"
#include "platform/core/RunLoop.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Marker.h"
#include "platform/maps/RouteService.h"
#include "platform/sensors/LocationManager.h"
#include "platform/ui/ActionTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletTable.h"
#include "platform/widgets/StarRatingView.h"

namespace app {

namespace {

constexpr double kNearestTenMeters = 10.0;  // desired accuracy, metres
// Where the camera starts before any location fix arrives.
constexpr double kStartLatitude = 51.50998;
constexpr double kStartLongitude = -0.1337;
constexpr float kZoom = 15.0F;

// The AR view's settings at hand-off.
constexpr double kARMaxDistance = 0.0;  // no limit
constexpr std::int64_t kARMaxVisibleAnnotations = 30;
constexpr std::int64_t kARMaxVerticalLevel = 5;
constexpr double kARHeadingSmoothing = 0.05;
constexpr double kARUserDistanceFilter = 25.0;    // metres
constexpr double kARReloadDistanceFilter = 75.0;  // metres

// The test route's fixed ends.
constexpr platform::Coordinate kTestRouteSource{62.626898, 29.695528};
constexpr platform::Coordinate kTestRouteDestination{62.605931, 29.749431};

}  // namespace

// Each screen makes its own location manager, in either constructor.
ViewController::ViewController() : locationManager(std::make_shared<platform::LocationManager>()) {}

ViewController::ViewController(platform::Decoder& decoder)
    : platform::ViewController(decoder), locationManager(std::make_shared<platform::LocationManager>()) {}

ViewController::~ViewController() = default;

// The names registered here and in actions must match the interface file's outlet and action
// names.
void ViewController::outlets(platform::OutletTable& table) {
  platform::ViewController::outlets(table);
  table.add("placeMapView", placeMapView);
  table.add("btnArview", btnArview);
}

void ViewController::actions(platform::ActionTable& table) {
  platform::ViewController::actions(table);
  table.add("showARController", &ViewController::showARController);
  table.add("showDirection", &ViewController::showDirection);
}

void ViewController::viewDidLoad() {
  platform::ViewController::viewDidLoad();
  // searchName is expected to be set before the view loads; otherwise the title is only "Nearby ".
  setTitle("Nearby " + searchName);
  if (auto button = btnArview.lock()) button->layer()->setCornerRadius(10.0);

  // The manager and the map are given weak references to this screen as delegate.
  locationManager->setDelegate(weakAs<ViewController>());
  locationManager->setDesiredAccuracy(kNearestTenMeters);
  locationManager->startUpdatingLocation();
  locationManager->requestWhenInUseAuthorization();

  if (auto map = placeMapView.lock()) {
    map->setCamera(platform::MapCamera::make(kStartLatitude, kStartLongitude, kZoom));
    map->setDelegate(weakAs<ViewController>());
    map->setMyLocationEnabled(true);
    map->settings().myLocationButton = true;
    map->settings().compassButton = true;
    map->settings().zoomGestures = true;
  }

  // A throwaway owner loads the info window from its view file; customInfoWindow stays null when
  // that fails, and each later use checks for that.
  customInfoWindow = Object::make<MarkerCustomInfo>()->loadView();
}

void ViewController::locationManagerDidUpdateLocations(platform::LocationManager& manager,
                                                       const std::vector<platform::LocationRef>& locations) {
  if (locations.empty()) return;
  // Only the newest fix in a batch is used.
  const auto fix = locations.back();
  platform::Console::line("Accuracy: " + platform::doubleText(fix->horizontalAccuracy()));
  // Written as a negation so a NaN accuracy counts as not good; updates go on until a fix is
  // better than kGoodAccuracy.
  if (!(fix->horizontalAccuracy() < kGoodAccuracy)) return;
  manager.stopUpdatingLocation();
  // Updating stops at the first good fix, and this flag also keeps a later delivered batch from
  // starting a second request.
  if (startedLoadingPOIs) return;
  if (auto map = placeMapView.lock()) {
    map->animateTo(platform::MapCamera::make(fix->coordinate().latitude, fix->coordinate().longitude, kZoom));
  }
  startedLoadingPOIs = true;
  // The answer comes on the HTTP thread; the handler's last hold on this
  // screen is let go on the main loop, where screens are destroyed.
  PlacesLoader().loadNearbyPlaces(fix, kSearchRadius, searchKey,
                                  [self = platform::releasedOnMainLoop(sharedAs<ViewController>()), fix](
                                      std::optional<JsonDictionary> answer, std::optional<platform::Error>) {
                                    self->parseNearbyPlaces(answer, fix);
                                  });
}

void ViewController::parseNearbyPlaces(const std::optional<JsonDictionary>& answer,
                                       const platform::LocationRef& searchLocation) {
  // Without an answer no place is added.
  if (!answer) return;
  for (auto& found : placesFromNearbyAnswer(*answer, searchLocation, AppSettings::current())) {
    const auto coordinate = found->desLocation->coordinate();
    // Each place is posted to the main loop on its own; places and the markers are changed only
    // there, never on the answer's thread.
    platform::RunLoop::main().post([self = sharedAs<ViewController>(), found = std::move(found), coordinate] {
      self->places.push_back(found);
      self->addMarker(coordinate.latitude, coordinate.longitude, found);
    });
  }
}

// The marker owns its place and is kept in markers_; its icon is the category key's image, taken
// from markerIcon's cache.
void ViewController::addMarker(double latitude, double longitude, std::shared_ptr<Place> found) {
  auto marker = std::make_shared<MyMarker>();
  auto icon = markerIcon(searchKey);
  marker->setPosition({latitude, longitude});
  marker->place = std::move(found);
  marker->setIcon(std::move(icon));
  marker->setMap(placeMapView.lock());
  markers_.push_back(std::move(marker));
}

void ViewController::showARController(platform::Object*) {
  // A new AR view on each press, given a copy of the places found so far and told to ask this
  // screen for label views.
  arViewController = Object::make<ar::ARViewController>();
  arViewController->setDataSource(weakAs<ViewController>());
  arViewController->setMaxDistance(kARMaxDistance);
  arViewController->setMaxVisibleAnnotations(kARMaxVisibleAnnotations);
  arViewController->setMaxVerticalLevel(kARMaxVerticalLevel);
  arViewController->setHeadingSmoothingFactor(kARHeadingSmoothing);
  arViewController->trackingManager()->setUserDistanceFilter(kARUserDistanceFilter);
  arViewController->trackingManager()->setReloadDistanceFilter(kARReloadDistanceFilter);
  arViewController->setAnnotations(ar::AnnotationList(places.begin(), places.end()));
  auto options = arViewController->uiOptions();
  options.debugEnabled = ARDebugOption::enabled();
  options.closeButtonEnabled = true;
  arViewController->setUiOptions(options);
  present(arViewController, true);
}

void ViewController::showDirection(platform::Object*) {
  // Asks for a route between the two fixed test ends and draws the first one in red; the
  // completion's strong hold keeps the screen alive until it runs.
  platform::RouteService().calculate(
      platform::RouteRequest{kTestRouteSource, kTestRouteDestination},
      [self = sharedAs<ViewController>()](std::optional<platform::RouteResponse> response,
                                          std::optional<platform::Error> error) {
        drawFirstRoute(response, error, self->placeMapView.lock(), platform::Color::redColor());
      });
}

std::shared_ptr<ar::ARAnnotationView> ViewController::arViewForAnnotation(
    ar::ARViewController&, const std::shared_ptr<ar::ARAnnotation>& annotation) {
  // Called by the AR view for each annotation it shows; annotationView keeps only the label made
  // last.
  annotationView = makePlaceLabel(annotation, sharedAs<ViewController>());
  return annotationView;
}

void ViewController::didTouch(AnnotationView& touched) {
  // A touched Place becomes the place handed to the direction screen; the segue waits until the AR
  // view has gone, and is skipped if this screen is gone by then.
  if (auto touchedPlace = std::dynamic_pointer_cast<Place>(touched.annotation())) place = touchedPlace;
  if (!arViewController) return;
  arViewController->dismiss(false, [weak = weakAs<ViewController>()] {
    if (auto self = weak.lock()) self->performSegue(kDirectionSegue, nullptr);
  });
}

void ViewController::didTouchMapAtPosition(const platform::Coordinate&) {
  // The position is not used: place was already set by the marker tap that showed the window.
  performSegue(kDirectionSegue, nullptr);
}

void ViewController::prepareForSegue(platform::StoryboardSegue& segue, platform::Object*) {
  // Only a direction screen receives the category key and the chosen place.
  if (auto detail = std::dynamic_pointer_cast<DirectionViewController>(segue.destination)) {
    detail->searchKey = searchKey;
    detail->place = place;
  }
}

bool ViewController::mapViewDidTap(platform::MapView& mapView, const std::shared_ptr<platform::Marker>& marker) {
  // Every tapped marker is remembered, so mapViewDidChange can keep the window over it.
  tappedMarker = marker;
  mapView.setMyLocationEnabled(true);
  auto mine = std::dynamic_pointer_cast<MyMarker>(marker);
  // The one window is reused for all markers, so every field is written again on each tap; a
  // marker without a place, or no window, leaves the fields as they were.
  if (mine && mine->place && customInfoWindow) {
    const auto& shown = *mine->place;
    place = mine->place;
    auto& window = *customInfoWindow;
    window.delegate = weakAs<ViewController>();
    window.position = marker->position();
    stylePanel(window);
    if (auto photo = window.imagePlace.lock()) photo->layer()->setCornerRadius(kPanelCornerRadius);
    placeInfoWindowOver(mapView, *marker);
    if (auto rating = window.ratingView.lock()) rating->setDisplayMode(kRatingDisplayMode);
    if (auto label = window.lblClose.lock()) label->setText(shown.openNow ? "Open" : "Close");
    if (auto label = window.lblTitle.lock()) label->setText(isolated(shown.placeName));
    if (auto label = window.lblDistance.lock()) {
      label->setText("Total User Rating: " + std::to_string(shown.totalUserRating));
    }
    if (auto photo = window.imagePlace.lock()) showPlacePhoto(*photo, shown.imageUrl);
    if (auto rating = window.ratingView.lock()) rating->setRating(shown.rating);
  } else if (mine && mine->place) {
    place = mine->place;
  }
  // The window is added to the map on each tap and removed again by a tap on the map away from
  // markers.
  if (customInfoWindow) mapView.addSubview(customInfoWindow);
  return false;
}

std::shared_ptr<platform::View> ViewController::mapViewMarkerInfoWindow(platform::MapView&,
                                                                        const std::shared_ptr<platform::Marker>&) {
  // An empty, zero-size view serves as the map's own info window for every marker; the shown
  // window is customInfoWindow, added as a subview.
  return platform::View::make<platform::View>(platform::Rect{});
}

void ViewController::mapViewDidTapAt(platform::MapView&, const platform::Coordinate&) {
  if (customInfoWindow) customInfoWindow->removeFromSuperview();
}

void ViewController::mapViewDidChange(platform::MapView& mapView, const platform::MapCamera&) {
  // Moves the window along with the tapped marker while the camera changes.
  if (tappedMarker && customInfoWindow) placeInfoWindowOver(mapView, *tappedMarker);
}

void ViewController::mapViewIdleAt(platform::MapView& mapView, const platform::MapCamera&) {
  mapView.setMyLocationEnabled(true);
}

void ViewController::mapViewWillMove(platform::MapView& mapView, bool gesture) {
  mapView.setMyLocationEnabled(true);
  // Only a move started by a gesture clears the selected marker; camera moves made in code keep
  // it.
  if (gesture) mapView.setSelectedMarker(nullptr);
}

bool ViewController::didTapMyLocationButtonFor(platform::MapView& mapView) {
  mapView.setMyLocationEnabled(true);
  mapView.setSelectedMarker(nullptr);
  return false;
}

void ViewController::placeInfoWindowOver(platform::MapView& mapView, const platform::Marker& marker) {
  auto center = mapView.projection().pointForCoordinate(marker.position());
  // The window's centre is the marker's screen point with kInfoWindowRise taken off y.
  center.y -= kInfoWindowRise;
  customInfoWindow->setCenter(center);
}

}  // namespace app
