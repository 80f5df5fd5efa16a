#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/JsonDictionary.h"
#include "app/MyMarker.h"
#include "app/Place.h"
#include "platform/geo/Location.h"
#include "platform/ui/ViewController.h"

namespace app {

// The map screen: the places of one category around the user, one marker
// each. Made with platform::Object::make<ViewController>(); a pending search
// answer keeps it alive. Everything but parseNearbyPlaces runs on the main
// thread.
class ViewController : public platform::ViewController {
 public:
  ViewController() = default;
  explicit ViewController(platform::Decoder& decoder) : platform::ViewController(decoder) {}

  // Turns a nearby-search answer into places, here on the HTTP thread; each
  // place goes to the main queue, in answer order, to be appended to
  // `places` and given a marker. An absent answer gives nothing.
  void parseNearbyPlaces(const std::optional<JsonDictionary>& answer, const platform::LocationRef& searchLocation);

  // Puts a marker for `place` at `latitude`, `longitude` (degrees) on the map.
  void addMarker(double latitude, double longitude, std::shared_ptr<Place> place);

  // The markers put on the map, in the order they were added.
  const std::vector<std::shared_ptr<MyMarker>>& markers() const { return markers_; }

  // Places of the nearby search in answer order; only parseNearbyPlaces adds.
  std::vector<std::shared_ptr<Place>> places;
  std::string searchKey;   // category key: the search type
  std::string searchName;  // category title

 private:
  std::vector<std::shared_ptr<MyMarker>> markers_;
};

}  // namespace app
