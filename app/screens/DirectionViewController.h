#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/places/JsonDictionary.h"
#include "app/places/Place.h"
#include "platform/core/Error.h"
#include "platform/maps/MapViewDelegate.h"
#include "platform/maps/RouteService.h"
#include "platform/ui/ViewController.h"

namespace platform {
class MapView;
class Marker;
}  // namespace platform

namespace app {

class InfoView;

// The detail screen of one place: a map centred on it with one marker, a
// panel 110 points above the marker with the place's name, address, opening
// state, photo and, once the details answer is in, phone and website, and
// the route from where the user stood at search time. A tap on the map takes
// the panel away, a tap on the marker brings it back, and it follows the
// marker when the camera moves. Main thread only, but for the details answer,
// which is read on the HTTP thread.
class DirectionViewController : public platform::ViewController, public platform::MapViewDelegate {
 public:
  // The panel stands this far above the marker's point (points).
  static constexpr double kPanelRise = 110.0;

  DirectionViewController() = default;
  explicit DirectionViewController(platform::Decoder& decoder) : platform::ViewController(decoder) {}
  ~DirectionViewController() override;

  void viewDidLoad() override;
  void outlets(platform::OutletTable& table) override;

  // Camera on the place, this screen as the map's delegate, the map's controls on.
  void configureMap();
  // The destination marker, the panel over it, and the route request.
  void showDirection();

  // Details answer, on the HTTP thread: reads the phone number and website
  // there and stores and shows them on the main loop.
  void handlePlaceDetails(const std::optional<JsonDictionary>& details, const std::optional<platform::Error>& error);
  // Writes the phone and website lines of `shown` into the panel.
  void updateContactLabels(const Place& shown);
  // Route answer, on the main thread: the first route drawn on the map.
  void drawRoute(const std::optional<platform::RouteResponse>& response, const std::optional<platform::Error>& error);

  bool mapViewDidTap(platform::MapView& mapView, const std::shared_ptr<platform::Marker>& marker) override;
  std::shared_ptr<platform::View> mapViewMarkerInfoWindow(platform::MapView& mapView,
                                                          const std::shared_ptr<platform::Marker>& marker) override;
  void mapViewDidTapAt(platform::MapView& mapView, const platform::Coordinate& coordinate) override;
  void mapViewDidChange(platform::MapView& mapView, const platform::MapCamera& position) override;

  std::weak_ptr<platform::MapView> placeMapView;  // outlet, held without ownership
  std::shared_ptr<InfoView> customInfoWindow;
  std::shared_ptr<platform::Marker> tappedMarker;  // the destination marker
  std::shared_ptr<Place> place;
  std::string searchKey;

 private:
  // Fills the panel for the place, puts it 110 points above `marker`'s point
  // in `mapView` and on the map.
  void showPanelOver(platform::MapView& mapView, const platform::Marker& marker);
  void placePanelOver(platform::MapView& mapView, const platform::Marker& marker);
};

}  // namespace app
