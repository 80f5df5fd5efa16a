/*
 * Turns the results of a nearby-search answer into Place objects. Small helpers walk the JSON
 * along fixed member paths and give nothing for a missing or wrongly typed value. A bad result is
 * therefore skipped, and only a non-object element in "results" empties the whole answer. Each
 * place gets its coordinates, its texts, a photo URL built from the settings, and numbers narrowed
 * to the types Place holds.
 */
#include "app/places/NearbyResults.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/places/Place.h"
#include "platform/net/PercentEncoding.h"

namespace app {

namespace {

using Json = nlohmann::json;

// The value at `path` below `object`, or null when a step is missing or not an object.
const Json* find(const Json& object, std::initializer_list<const char*> path) {
  const Json* at = &object;
  for (const char* name : path) {
    // A step through a non-object, such as an array or a number, ends the walk with null.
    if (!at->is_object()) return nullptr;
    const auto next = at->find(name);
    if (next == at->end()) return nullptr;
    at = &*next;
  }
  return at;
}

std::optional<double> number(const Json& object, std::initializer_list<const char*> path) {
  const Json* value = find(object, path);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<std::string> text(const Json& object, const char* name) {
  const Json* value = find(object, {name});
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// The rating as the nearest 32-bit float, widened again; out of that range
// it is infinite rather than undefined.
double singlePrecision(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Converting a double beyond float's range is undefined, so such values become infinity first;
  // 4.3 becomes 4.300000190734863.
  if (value > kMax) return std::numeric_limits<double>::infinity();
  if (value < -kMax) return -std::numeric_limits<double>::infinity();
  return static_cast<double>(static_cast<float>(value));
}

// The number's integer value, a fraction dropped, held within 64 bits.
std::int64_t integerValue(const Json& value) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // An unsigned value above the int64 maximum is clamped to that maximum.
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)
               ? kMax
               : static_cast<std::int64_t>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return value.get<std::int64_t>();
  const double truncated = std::trunc(value.get<double>());
  // 9.2233720368547758e18 is 2^63, the first double past the int64 range, and values at or beyond
  // it on either side are clamped. For example, 4.9 gives 4 and -3.7 gives -3.
  if (truncated >= 9.2233720368547758e18) return kMax;
  if (truncated <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(truncated);
}

// The last "photo_reference" text among the photos; empty when "photos" is
// not an array of objects.
std::string photoReference(const Json& result) {
  const Json* photos = find(result, {"photos"});
  if (photos == nullptr || !photos->is_array()) return {};
  std::string reference;
  for (const auto& photo : *photos) {
    // A single non-object photo empties the reference, even when an earlier photo had one.
    if (!photo.is_object()) return {};
    if (auto found = text(photo, "photo_reference")) reference = std::move(*found);
  }
  return reference;
}

std::shared_ptr<Place> placeFrom(const Json& result, const platform::LocationRef& searchLocation,
                                 const Settings& settings) {
  const auto latitude = number(result, {"geometry", "location", "lat"});
  const auto longitude = number(result, {"geometry", "location", "lng"});
  const auto reference = text(result, "reference");
  const auto name = text(result, "name");
  // A result must have numeric coordinates and a text reference and name; everything else is
  // optional.
  if (!latitude || !longitude || !reference || !name) return nullptr;

  const Json* openNow = find(result, {"opening_hours", "open_now"});
  const Json* ratings = find(result, {"user_ratings_total"});
  // With no photo, the URL still ends in an empty photoreference value.
  const std::string imageUrl = settings.photoBaseURL() + platform::percentEncodedQueryValue(photoReference(result)) +
                               "&sensor=false&key=" + settings.placesAPIKey;

  auto place = std::make_shared<Place>();
  const auto location = platform::Location::make({*latitude, *longitude});
  place->setLocation(location);
  place->curLocation = searchLocation;
  place->desLocation = location;
  // open_now defaults to true when it is missing or not a boolean.
  place->openNow = (openNow != nullptr && openNow->is_boolean()) ? openNow->get<bool>() : true;
  place->reference = *reference;
  place->placeName = *name;
  place->address = text(result, "vicinity").value_or("");
  place->imageUrl = imageUrl;
  place->rating = singlePrecision(number(result, {"rating"}).value_or(0.0));
  // A ratings total that is not a number counts as 0.
  place->totalUserRating = (ratings != nullptr && ratings->is_number()) ? integerValue(*ratings) : 0;
  return place;
}

}  // namespace

std::vector<std::shared_ptr<Place>> placesFromNearbyAnswer(const JsonDictionary& answer,
                                                           const platform::LocationRef& searchLocation,
                                                           const Settings& settings) {
  const auto results = answer.find("results");
  if (results == answer.end() || !results->second.is_array()) return {};
  for (const auto& result : results->second) {
    // Every element is checked before any place is made, so one non-object result gives no places
    // at all.
    if (!result.is_object()) return {};
  }
  std::vector<std::shared_ptr<Place>> places;
  for (const auto& result : results->second) {
    // The cap counts only accepted places, so skipped results do not use it up.
    if (places.size() == kMaximumNearbyPlaces) break;
    if (auto place = placeFrom(result, searchLocation, settings)) places.push_back(std::move(place));
  }
  return places;
}

}  // namespace app
