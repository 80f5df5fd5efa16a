#pragma once

#include <nlohmann/json.hpp>

#include "tools/places-standin/FixturePlaces.h"

namespace standin {

// One element of a nearby-search answer's "results", in the service's shape.
nlohmann::json nearbyResultJson(const FixturePlace& place);

// The "result" object of a place-details answer.
nlohmann::json detailsResultJson(const FixturePlace& place);

}  // namespace standin
