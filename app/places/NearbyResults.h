#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/places/JsonDictionary.h"
#include "app/places/Settings.h"
#include "platform/geo/Location.h"

namespace app {

class Place;

// Most places one answer gives. The service pages its results, 20 to an
// answer, so every real answer is kept whole with room to spare; a runaway
// answer cannot put thousands of markers on the map and labels in the AR view.
inline constexpr std::size_t kMaximumNearbyPlaces = 60;

// The places of a nearby-search answer, in answer order, at most
// kMaximumNearbyPlaces of them. `searchLocation` becomes every place's
// `curLocation`; `settings` give the photo URL's base and key. No place at
// all when "results" is missing, not an array, or holds an element that is
// not an object; a result without coordinates, reference or name is skipped
// (and not counted). Runs on any thread: it touches nothing shared.
std::vector<std::shared_ptr<Place>> placesFromNearbyAnswer(const JsonDictionary& answer,
                                                           const platform::LocationRef& searchLocation,
                                                           const Settings& settings);

}  // namespace app
