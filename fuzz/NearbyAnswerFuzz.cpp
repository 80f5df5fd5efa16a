// Nearby-search answer bytes -> logged answer and places.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/places/AppSettings.h"
#include "app/places/NearbyResults.h"
#include "app/places/Place.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/PlacesAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(fuzzing::text(data, size));
  static const auto searchLocation = platform::Location::make({51.50998, -0.1337});
  auto loader = fuzzing::loaderAnswering(body);
  loader.loadNearbyPlaces(searchLocation, 9000, "cafe", [](auto answer, auto) {
    if (!answer) return;
    // Every place must have a location equal to its desLocation and a photo URL that contains the
    // run's key; either failure aborts the run.
    for (const auto& place : app::placesFromNearbyAnswer(*answer, searchLocation, app::AppSettings::current())) {
      if (!place->location() || place->location() != place->desLocation)
        fuzzing::broken("a place without its location");
      if (place->imageUrl.find(fuzzing::kKey) == std::string::npos) fuzzing::broken("a photo URL without the key");
    }
  });
  // The key may appear in photo URLs but must never reach a console line.
  fuzzing::checkConsole();
  return 0;
}
