// Place-details answer bytes -> contact fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/places/Place.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/PlacesAnswers.h"

// Feeds the bytes as the body of a details answer for a place that has a reference, then checks
// that no console line carries the key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(fuzzing::text(data, size));
  app::Place place;
  place.reference = "ref";
  auto loader = fuzzing::loaderAnswering(body);
  // The session answers at once on this thread, so this callback has finished and `place` is still
  // alive when checkConsole() runs.
  loader.loadPlaceDetails(place, [&place](auto answer, auto) {
    if (!answer) return;
    // Each field is taken only when it is a string.
    const auto result = answer->find("result");
    // A missing or non-object "result" leaves the place unchanged.
    if (result == answer->end() || !result->second.is_object()) return;
    const auto& fields = result->second;
    if (const auto phone = fields.find("formatted_phone_number"); phone != fields.end() && phone->is_string()) {
      place.phoneNumber = phone->template get<std::string>();
    }
    if (const auto website = fields.find("website"); website != fields.end() && website->is_string()) {
      place.website = website->template get<std::string>();
    }
  });
  fuzzing::checkConsole();
  return 0;
}
