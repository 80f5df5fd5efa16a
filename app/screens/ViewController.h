#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/places/JsonDictionary.h"
#include "app/places/Place.h"
#include "app/screens/AnnotationViewDelegate.h"
#include "app/screens/MarkerCustomInfoDelegate.h"
#include "app/screens/MyMarker.h"
#include "ar/ARDataSource.h"
#include "platform/geo/Location.h"
#include "platform/maps/MapViewDelegate.h"
#include "platform/sensors/LocationManagerDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
class LocationManager;
class MapView;
}  // namespace platform

namespace ar {
class ARViewController;
}

namespace app {

class AnnotationView;
class MarkerCustomInfo;

// The map screen: the places of one category around the user, one marker
// each. It waits for one fix better than 100 m, searches once, shows an info
// window over a tapped marker, hands its places to a new AR view, and opens
// a place's detail screen from an AR label or the info window.
//
// Made with platform::Object::make<ViewController>() or by the main interface
// file; a pending search answer keeps it alive. Everything but
// parseNearbyPlaces runs on the main thread.
class ViewController : public platform::ViewController,
                       public platform::LocationManagerDelegate,
                       public ar::ARDataSource,
                       public AnnotationViewDelegate,
                       public MarkerCustomInfoDelegate,
                       public platform::MapViewDelegate {
 public:
  static constexpr const char* kDirectionSegue = "direction";
  // Fixes at least this good (metres, strictly less) start the search.
  static constexpr double kGoodAccuracy = 100.0;
  static constexpr std::int64_t kSearchRadius = 9000;  // metres
  // The info window stands this far above its marker's point (points).
  static constexpr double kInfoWindowRise = 100.0;

  ViewController();
  explicit ViewController(platform::Decoder& decoder);
  ~ViewController() override;

  void viewDidLoad() override;
  void didReceiveMemoryWarning() override { platform::ViewController::didReceiveMemoryWarning(); }
  void outlets(platform::OutletTable& table) override;
  void actions(platform::ActionTable& table) override;

  // The AR button: a new AR view with this screen's places as they are now.
  void showARController(platform::Object* sender);
  // A route between two fixed test points, drawn red.
  void showDirection(platform::Object* sender);
  // Hands the category key and the chosen place to the detail screen.
  void prepareForSegue(platform::StoryboardSegue& segue, platform::Object* sender) override;

  // Location gate: the first fix better than kGoodAccuracy starts the one search.
  bool locationManagerShouldDisplayHeadingCalibration(platform::LocationManager&) { return true; }
  void locationManagerDidUpdateLocations(platform::LocationManager& manager,
                                         const std::vector<platform::LocationRef>& locations) override;

  // Turns a nearby-search answer into places, here on the HTTP thread; each
  // place goes to the main queue, in answer order, to be appended to
  // `places` and given a marker. An absent answer gives nothing.
  void parseNearbyPlaces(const std::optional<JsonDictionary>& answer, const platform::LocationRef& searchLocation);
  // Puts a marker for `place` at `latitude`, `longitude` (degrees) on the map.
  void addMarker(double latitude, double longitude, std::shared_ptr<Place> place);
  // The markers made for places, in the order they were added.
  const std::vector<std::shared_ptr<MyMarker>>& markers() const { return markers_; }

  // AR data source: a new label for `annotation`, with this screen as its delegate.
  std::shared_ptr<ar::ARAnnotationView> arViewForAnnotation(
      ar::ARViewController& controller, const std::shared_ptr<ar::ARAnnotation>& annotation) override;
  // An AR label was touched: the AR view goes, then the detail screen comes.
  void didTouch(AnnotationView& annotationView) override;
  // The info window's direction button.
  void didTouchMapAtPosition(const platform::Coordinate& position) override;

  // Map view events.
  bool mapViewDidTap(platform::MapView& mapView, const std::shared_ptr<platform::Marker>& marker) override;
  std::shared_ptr<platform::View> mapViewMarkerInfoWindow(platform::MapView& mapView,
                                                          const std::shared_ptr<platform::Marker>& marker) override;
  void mapViewDidTapAt(platform::MapView& mapView, const platform::Coordinate& coordinate) override;
  void mapViewDidChange(platform::MapView& mapView, const platform::MapCamera& position) override;
  void mapViewIdleAt(platform::MapView& mapView, const platform::MapCamera& position) override;
  void mapViewWillMove(platform::MapView& mapView, bool gesture) override;
  bool didTapMyLocationButtonFor(platform::MapView& mapView) override;

  // Outlets, held without ownership.
  std::weak_ptr<platform::MapView> placeMapView;
  std::weak_ptr<platform::Button> btnArview;
  // Places of the nearby search in answer order; only parseNearbyPlaces adds.
  std::vector<std::shared_ptr<Place>> places;
  // The screen's own location source; a test may replace it before the view loads.
  std::shared_ptr<platform::LocationManager> locationManager;
  std::shared_ptr<ar::ARViewController> arViewController;  // the last AR view handed places
  bool startedLoadingPOIs = false;
  std::shared_ptr<MarkerCustomInfo> customInfoWindow;
  std::shared_ptr<AnnotationView> annotationView;  // the last AR label built
  std::shared_ptr<Place> place;                    // what the detail screen gets
  std::string searchKey;                           // category key: the search type and marker icon
  std::string searchName;                          // category title
  std::shared_ptr<platform::Marker> tappedMarker;

 private:
  // Puts the info window 100 points above `marker`'s point in `mapView`.
  void placeInfoWindowOver(platform::MapView& mapView, const platform::Marker& marker);

  std::vector<std::shared_ptr<MyMarker>> markers_;
};

}  // namespace app
