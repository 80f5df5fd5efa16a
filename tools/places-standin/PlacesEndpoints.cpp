// The nearby search and the place details, answered from the fixture data
// set as the service answers: errors as a status in a JSON object, unless
// the query cannot be read at all.
#include <httplib.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/geo/Geodesic.h"
#include "tools/places-standin/Endpoints.h"
#include "tools/places-standin/FixtureJson.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/JsonAnswer.h"
#include "tools/places-standin/QueryText.h"
#include "tools/places-standin/RequestCheck.h"

namespace standin {

namespace {

constexpr long kMaximumRadius = 50000;

nlohmann::json statusOnly(const char* status) {
  return {{"status", status}};
}

// Lower-case letters and "_", as every place type is written.
bool isTypeName(std::string_view text) {
  return !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string_view::npos;
}

// Answers `body` the way the chosen scenario says.
void answer(const ServiceContext& context, httplib::Response& response, const nlohmann::json& body) {
  // The slow scenario delays every answer sent through here, that is the OK and ZERO_RESULTS ones;
  // invalid, denied and not-found answers go out at once and ignore the scenario.
  if (context.scenarios.slowSeconds) context.pause->wait(*context.scenarios.slowSeconds);
  using Answer = Scenarios::Answer;
  switch (context.scenarios.answer) {
    case Answer::normal:
      sendJson(response, 200, body);
      return;
    case Answer::notFound:
      sendJson(response, 404, body);
      return;
    // A 200 whose body holds no JSON at all.
    case Answer::empty:
      response.status = 200;
      response.set_content("", kJsonType);
      return;
    case Answer::jsonArray:
      sendJson(response, 200, nlohmann::json::array({body}));
      return;
    case Answer::notJson:
      response.status = 200;
      response.set_content(
          "<!DOCTYPE html>\n<html><head><title>Unavailable</title></head>"
          "<body><h1>The service is unavailable</h1></body></html>\n",
          "text/html; charset=UTF-8");
      return;
    case Answer::closedMidAnswer: {
      // For a 1000-byte dump only the first 500 bytes are written before the provider gives up,
      // while the announced length stays 1000.
      const std::string text = body.dump(2);
      response.status = 200;
      response.set_content_provider(text.size(), kJsonType, [text](std::size_t, std::size_t, httplib::DataSink& sink) {
        sink.write(text.data(), text.size() / 2);
        return false;  // the rest never comes: the connection is closed
      });
      return;
    }
  }
}

// The outcome of a request that is not accepted; false when it was.
bool refused(const RequestCheck& check, httplib::Response& response, nlohmann::json body) {
  // A malformed query answers plain text with 400; denied and invalid answers keep the caller's
  // fields, such as the empty results array, and add a status.
  switch (check.outcome) {
    case RequestCheck::Outcome::accepted:
      return false;
    case RequestCheck::Outcome::malformed:
      response.status = 400;
      response.set_content("Bad request: the query cannot be read.\n", "text/plain; charset=UTF-8");
      return true;
    case RequestCheck::Outcome::denied:
      body["status"] = "REQUEST_DENIED";
      body["error_message"] = "This request carries no valid key.";
      sendJson(response, 200, body);
      return true;
    case RequestCheck::Outcome::invalid:
      body["status"] = "INVALID_REQUEST";
      sendJson(response, 200, body);
      return true;
  }
  // Reached only for a value outside the enumeration; it counts as refused.
  return true;
}

void nearbySearch(const ServiceContext& context, const httplib::Request& request, httplib::Response& response) {
  const auto check =
      RequestCheck::of(request, {"location", "radius", "sensor", "types", "key"}, "true", context.apiKey);
  // The empty results array is in the body before the check, so every JSON answer from this
  // search, refused ones included, carries it.
  nlohmann::json body = {{"results", nlohmann::json::array()}};
  if (refused(check, response, body)) return;
  // location is latitude first, as in 52.5,13.4; radius must be a whole number from 1 to
  // kMaximumRadius, and types a single name such as cafe.
  const auto location = coordinateText(check.values.at("location"), CoordinateOrder::latitudeFirst);
  const auto within = wholeNumber(check.values.at("radius"), 1, kMaximumRadius);
  const std::string& type = check.values.at("types");
  if (!location || !within || !isTypeName(type)) {
    body["status"] = "INVALID_REQUEST";
    sendJson(response, 200, body);
    return;
  }
  for (const auto& place : fixturePlaces()) {
    // A place matches only when its category equals the type exactly and its geodesic distance
    // from location is at most the radius, the border included.
    if (place.category == type && platform::geodesicDistance(*location, place.coordinate) <= *within) {
      body["results"].push_back(nearbyResultJson(place));
    }
  }
  // No match is not an error: the answer still goes through the scenario, with status
  // ZERO_RESULTS.
  body["status"] = body["results"].empty() ? "ZERO_RESULTS" : "OK";
  answer(context, response, body);
}

void details(const ServiceContext& context, const httplib::Request& request, httplib::Response& response) {
  const auto check = RequestCheck::of(request, {"reference", "sensor", "key"}, "true", context.apiKey);
  // Details answers refusals with no other fields, and an empty value such as reference= as an
  // invalid request.
  if (refused(check, response, nlohmann::json::object())) return;
  const std::string& reference = check.values.at("reference");
  if (reference.empty()) {
    sendJson(response, 200, statusOnly("INVALID_REQUEST"));
    return;
  }
  // An unknown reference is NOT_FOUND with status 200, sent directly and so never slowed or
  // altered by the scenario.
  const FixturePlace* place = placeWithReference(reference);
  if (place == nullptr) {
    sendJson(response, 200, statusOnly("NOT_FOUND"));
    return;
  }
  answer(context, response, {{"result", detailsResultJson(*place)}, {"status", "OK"}});
}

}  // namespace

// Each route's lambda holds its own copy of context, so the handlers do not depend on the caller's
// object after this returns.
void addPlacesEndpoints(httplib::Server& server, const ServiceContext& context) {
  server.Get("/maps/api/place/nearbysearch/json",
             [context](const httplib::Request& request, httplib::Response& response) {
               nearbySearch(context, request, response);
             });
  server.Get("/maps/api/place/details/json", [context](const httplib::Request& request, httplib::Response& response) {
    details(context, request, response);
  });
}

}  // namespace standin
