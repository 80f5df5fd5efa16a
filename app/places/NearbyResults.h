#pragma once

#include <memory>
#include <vector>

#include "app/places/JsonDictionary.h"
#include "app/places/Settings.h"
#include "platform/geo/Location.h"

namespace app {

class Place;

// The places of a nearby-search answer, in answer order. `searchLocation`
// becomes every place's `curLocation`; `settings` give the photo URL's base
// and key. No place at all when "results" is missing, not an array, or holds
// an element that is not an object; a result without coordinates, reference
// or name is skipped. Runs on any thread: it touches nothing shared.
std::vector<std::shared_ptr<Place>> placesFromNearbyAnswer(const JsonDictionary& answer,
                                                           const platform::LocationRef& searchLocation,
                                                           const Settings& settings);

}  // namespace app
