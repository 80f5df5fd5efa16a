#include "tools/places-standin/FixtureJson.h"

namespace standin {

namespace {

nlohmann::json geometryJson(const FixturePlace& place) {
  const auto& c = place.coordinate;
  return {{"location", {{"lat", c.latitude}, {"lng", c.longitude}}},
          {"viewport",
           {{"northeast", {{"lat", c.latitude + 0.0013}, {"lng", c.longitude + 0.0013}}},
            {"southwest", {{"lat", c.latitude - 0.0013}, {"lng", c.longitude - 0.0013}}}}}};
}

nlohmann::json photosJson(const FixturePlace& place) {
  nlohmann::json photos = nlohmann::json::array();
  for (const auto& reference : place.photoReferences) {
    photos.push_back({{"height", 1200},
                      {"html_attributions", nlohmann::json::array()},
                      {"photo_reference", reference},
                      {"width", 1600}});
  }
  return photos;
}

std::string iconUrl(const FixturePlace& place) {
  return "https://icons.standin.invalid/" + place.category + "-71.png";
}

}  // namespace

nlohmann::json nearbyResultJson(const FixturePlace& place) {
  nlohmann::json result = {{"business_status", "OPERATIONAL"},
                           {"geometry", geometryJson(place)},
                           {"icon", iconUrl(place)},
                           {"name", place.name},
                           {"place_id", place.placeId},
                           {"reference", place.reference},
                           {"scope", "GOOGLE"},
                           {"types", place.types},
                           {"vicinity", place.vicinity}};
  if (place.rating) result["rating"] = *place.rating;
  if (place.userRatingsTotal) result["user_ratings_total"] = *place.userRatingsTotal;
  if (!place.photoReferences.empty()) result["photos"] = photosJson(place);
  if (place.openNow) result["opening_hours"] = {{"open_now", *place.openNow}};
  return result;
}

nlohmann::json detailsResultJson(const FixturePlace& place) {
  nlohmann::json result = {{"formatted_address", place.vicinity + ", UK"},
                           {"formatted_phone_number", place.phoneNumber},
                           {"international_phone_number", "+44 " + place.phoneNumber.substr(1)},
                           {"geometry", geometryJson(place)},
                           {"icon", iconUrl(place)},
                           {"name", place.name},
                           {"place_id", place.placeId},
                           {"reference", place.reference},
                           {"types", place.types},
                           {"vicinity", place.vicinity}};
  if (!place.website.empty()) result["website"] = place.website;
  if (place.rating) result["rating"] = *place.rating;
  if (place.userRatingsTotal) result["user_ratings_total"] = *place.userRatingsTotal;
  if (!place.photoReferences.empty()) result["photos"] = photosJson(place);
  if (place.openNow) result["opening_hours"] = {{"open_now", *place.openNow}};
  return result;
}

}  // namespace standin
