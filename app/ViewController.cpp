/*
 * Turns nearby-search answers into places on the map screen. Parsing runs on the calling HTTP
 * thread, and each place is handed to the main run loop to be stored and marked.
 */
#include "app/ViewController.h"

#include "app/AppSettings.h"
#include "app/NearbyResults.h"
#include "platform/core/RunLoop.h"

namespace app {

void ViewController::parseNearbyPlaces(const std::optional<JsonDictionary>& answer,
                                       const platform::LocationRef& searchLocation) {
  if (!answer) return;
  for (auto& place : placesFromNearbyAnswer(*answer, searchLocation, AppSettings::current())) {
    const auto coordinate = place->desLocation->coordinate();
    // The captured shared pointer keeps the controller alive until the posted block runs. Posting
    // one block per place keeps the answer's order.
    platform::RunLoop::main().post([self = sharedAs<ViewController>(), place = std::move(place), coordinate] {
      self->places.push_back(place);
      self->addMarker(coordinate.latitude, coordinate.longitude, place);
    });
  }
}

void ViewController::addMarker(double latitude, double longitude, std::shared_ptr<Place> place) {
  auto marker = std::make_shared<MyMarker>();
  marker->position = {latitude, longitude};
  marker->place = std::move(place);
  // The marker is only recorded in markers_ here.
  markers_.push_back(std::move(marker));
}

}  // namespace app
