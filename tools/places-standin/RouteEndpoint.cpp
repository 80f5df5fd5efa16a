// Routes along the stand-in's street grid, in the JSON shape of the common
// open route API: "code" "Ok" and "routes" whose "geometry" is an encoded
// polyline at five decimals; errors as status 400 with a "code".
#include <httplib.h>

#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/geo/Geodesic.h"
#include "platform/geo/Polyline.h"
#include "tools/places-standin/Endpoints.h"
#include "tools/places-standin/JsonAnswer.h"
#include "tools/places-standin/QueryText.h"
#include "tools/places-standin/StreetRoute.h"

namespace standin {

namespace {

// Driving speed the route's duration assumes, metres per second (30 km/h).
constexpr double kSpeed = 30.0 / 3.6;

// The error body carries a machine code plus a message for people.
nlohmann::json failure(const char* code, const char* message) {
  return {{"code", code}, {"message", message}};
}

// Exactly overview=full, geometries=polyline and alternatives=false, each once.
bool expectedOptions(const httplib::Request& request) {
  // Without any query the three required options are missing, so the request fails.
  const auto question = request.target.find('?');
  if (question == std::string::npos) return false;
  const auto parameters = parseQuery(std::string_view(request.target).substr(question + 1));
  if (!parameters) return false;
  // Sets drop the order, and a repeated pair collapses into one. The size check on the vector is
  // what refuses duplicates: overview=full twice plus the other two gives four parameters but an
  // equal set.
  const std::set<std::pair<std::string, std::string>> given(parameters->begin(), parameters->end());
  const std::set<std::pair<std::string, std::string>> expected = {
      {"overview", "full"}, {"geometries", "polyline"}, {"alternatives", "false"}};
  return parameters->size() == expected.size() && given == expected;
}

void route(const ServiceContext& context, const httplib::Request& request, httplib::Response& response) {
  // This is the path segment after /driving/, which the pattern keeps free of "/".
  const std::string ends = request.matches[1];
  const auto semicolon = ends.find(';');
  // Without a ";" both ends are absent. The first end takes the text before the first ";" and the
  // second everything after it, so "a;b;c" hands "b;c" to coordinateText. Both are read longitude
  // first.
  const auto end = [&](std::size_t from, std::size_t count) {
    return semicolon == std::string::npos
               ? std::nullopt
               : coordinateText(std::string_view(ends).substr(from, count), CoordinateOrder::longitudeFirst);
  };
  const auto from = end(0, semicolon);
  const auto to = end(semicolon + 1, std::string::npos);
  if (!from || !to) {
    return sendJson(response, 400, failure("InvalidQuery", "Two coordinates LNG,LAT;LNG,LAT expected."));
  }
  if (!expectedOptions(request)) {
    return sendJson(response, 400,
                    failure("InvalidOptions", "overview=full, geometries=polyline and alternatives=false expected."));
  }
  // The scenario is consulted only once the request itself is valid, so a bad request still gets
  // 400 in every scenario.
  switch (context.scenarios.route) {
    case Scenarios::Route::noRoute:
      return sendJson(response, 200, failure("NoRoute", "No route found between the points."));
    case Scenarios::Route::errorStatus:
      return sendJson(response, 500, failure("InternalError", "The route could not be computed."));
    case Scenarios::Route::normal:
      break;
  }
  const auto points = streetRoute(*from, *to);
  double metres = 0.0;
  // Distance sums the geodesic lengths of the legs between turns. For example, 1000 m at 30 / 3.6
  // = 8.33 m/s gives a duration of 120 s.
  for (std::size_t i = 1; i < points.size(); ++i) metres += platform::geodesicDistance(points[i - 1], points[i]);
  const nlohmann::json found = {
      {"geometry", platform::polyline::encode(points)}, {"distance", metres}, {"duration", metres / kSpeed}};
  sendJson(response, 200, {{"code", "Ok"}, {"routes", nlohmann::json::array({found})}});
}

}  // namespace

void addRouteEndpoint(httplib::Server& server, const ServiceContext& context) {
  // The lambda captures the context by value, so the handler holds its own copy.
  server.Get(R"(/route/v1/driving/([^/]+))", [context](const httplib::Request& request, httplib::Response& response) {
    route(context, request, response);
  });
}

}  // namespace standin
