/*
 * Builds the reply bodies and the path-keyed responder that the screen tests give the shared
 * service. ResultSpec describes one search result, nearbyAnswer turns a list of them into an "OK"
 * nearby-search body with the results in the given order, and routeAnswer turns point lists into a
 * route body with one encoded polyline per route. ServiceAnswers holds the bodies a test sets and,
 * for each request target, picks a Reply by path prefix, falling back to 404 for anything it has
 * no body for.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/geo/Coordinate.h"
#include "platform/geo/Polyline.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tools/places-standin/PhotoPicture.h"

namespace screens_test {

using Reply = testing_support::LoopbackHttpServer::Reply;

// The defaults (4.0 stars, 10 ratings, no photo, open state unknown) let a test give only a name
// and a position.
struct ResultSpec {
  ResultSpec(std::string placeName, platform::Coordinate at, double stars = 4.0, int count = 10,
             std::string photoReference = "", std::optional<bool> open = std::nullopt)
      : name(std::move(placeName)),
        position(at),
        rating(stars),
        ratingCount(count),
        photo(std::move(photoReference)),
        openNow(open) {}

  std::string name;
  platform::Coordinate position;
  double rating;
  int ratingCount;
  std::string photo;  // photo reference; none when empty
  // Left as nullopt, the result gets no "opening_hours" key at all.
  std::optional<bool> openNow;
};

// A nearby-search answer with `results` in order.
inline std::string nearbyAnswer(const std::vector<ResultSpec>& results) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& spec : results) {
    // Reference and vicinity are derived from the name, so "Cafe" gives "ref-Cafe" and "Cafe
    // Street 1".
    nlohmann::json item = {
        {"geometry", {{"location", {{"lat", spec.position.latitude}, {"lng", spec.position.longitude}}}}},
        {"reference", "ref-" + spec.name},
        {"name", spec.name},
        {"vicinity", spec.name + " Street 1"},
        {"rating", spec.rating},
        {"user_ratings_total", spec.ratingCount}};
    // The "photos" array, holding one photo_reference, is written only for a non-empty photo.
    if (!spec.photo.empty()) item["photos"] = nlohmann::json::array({{{"photo_reference", spec.photo}}});
    if (spec.openNow) item["opening_hours"] = {{"open_now", *spec.openNow}};
    list.push_back(item);
  }
  return nlohmann::json{{"status", "OK"}, {"results", list}}.dump();
}

// A route answer of the route service with one route through each list of points, in order.
inline std::string routeAnswer(const std::vector<std::vector<platform::Coordinate>>& routes) {
  nlohmann::json list = nlohmann::json::array();
  // An empty list of routes still gives a valid body: {"code":"Ok","routes":[]}.
  for (const auto& points : routes) list.push_back({{"geometry", platform::polyline::encode(points)}});
  return nlohmann::json{{"code", "Ok"}, {"routes", list}}.dump();
}

inline bool startsWith(const std::string& text, const std::string& prefix) {
  // rfind starting at position 0 can only match at 0, so this is true exactly when text begins
  // with prefix; an empty prefix always matches.
  return text.rfind(prefix, 0) == 0;
}

// Answers by path: nearby search, details, photos and routes, each when given.
struct ServiceAnswers {
  std::string nearby;
  std::string details;
  std::string route;
  int routeStatus = 200;

  // Nearby and details are answered only when their body is set; an empty body falls through to
  // the 404 at the end.
  Reply operator()(const std::string& target) const {
    if (startsWith(target, "/maps/api/place/nearbysearch/") && !nearby.empty()) return {200, nearby};
    if (startsWith(target, "/maps/api/place/details/") && !details.empty()) return {200, details};
    if (startsWith(target, "/maps/api/place/photo")) {
      // The reference runs from just past "photoreference=" (15 characters) to the next '&' or the
      // end of the target, so "...photo?maxwidth=400&photoreference=p" gives "p".
      const auto at = target.find("photoreference=");
      const auto end = target.find('&', at);
      const std::string reference = target.substr(at + 15, end - at - 15);
      // As the service does, an empty reference is a bad request.
      if (reference.empty()) return {400, "", "text/plain"};
      return {200, standin::photoJpeg(reference, 120), "image/jpeg"};
    }
    // The route path also answers when only the status is changed, so a test can get, for example,
    // 503 with an empty body.
    if (startsWith(target, "/route/v1/driving/") && (!route.empty() || routeStatus != 200)) {
      return {routeStatus, route};
    }
    return {404, "", "text/plain"};
  }
};

}  // namespace screens_test
