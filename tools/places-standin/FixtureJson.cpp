/*
 * Turns fixture places into JSON in the service's answer shapes. placeJson builds the part both
 * answers share: location, name, reference, a one-element types array and vicinity. It adds
 * rating, ratings total, photos and opening hours only when the place has them. The nearby answer
 * is that part alone; the details answer always adds the phone number and adds the website when it
 * is not empty.
 */
#include "tools/places-standin/FixtureJson.h"

namespace standin {

namespace {

nlohmann::json geometryJson(const FixturePlace& place) {
  return {{"location", {{"lat", place.coordinate.latitude}, {"lng", place.coordinate.longitude}}}};
}

nlohmann::json photosJson(const FixturePlace& place) {
  nlohmann::json photos = nlohmann::json::array();
  for (const auto& photo : place.photos) {
    // Every photo reports the same 1600 x 1200 size.
    photos.push_back({{"height", 1200}, {"photo_reference", photo.reference}, {"width", 1600}});
  }
  return photos;
}

// What the nearby search and the details answer share.
nlohmann::json placeJson(const FixturePlace& place) {
  nlohmann::json result = {{"geometry", geometryJson(place)},
                           {"name", place.name},
                           {"reference", place.reference},
                           {"types", nlohmann::json::array({place.category})},
                           {"vicinity", place.vicinity}};
  if (!place.rating.is_null()) result["rating"] = place.rating;
  if (!place.userRatingsTotal.is_null()) result["user_ratings_total"] = place.userRatingsTotal;
  if (!place.photos.empty()) result["photos"] = photosJson(place);
  // openNow is optional, so a place with no value gets no opening_hours at all, while false is
  // still reported.
  if (place.openNow) result["opening_hours"] = {{"open_now", *place.openNow}};
  return result;
}

}  // namespace

nlohmann::json nearbyResultJson(const FixturePlace& place) {
  return placeJson(place);
}

nlohmann::json detailsResultJson(const FixturePlace& place) {
  nlohmann::json result = placeJson(place);
  result["formatted_phone_number"] = place.phoneNumber;
  if (!place.website.empty()) result["website"] = place.website;
  return result;
}

}  // namespace standin
