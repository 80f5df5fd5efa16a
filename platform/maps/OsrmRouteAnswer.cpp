#include "platform/maps/OsrmRouteAnswer.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "platform/geo/Polyline.h"
#include "platform/json/JsonSerialization.h"

namespace platform {

namespace {

// A service code is named in the error when it is a plain word, as the
// codes of the API are; anything else stays out of the log line.
bool isPlainWord(const std::string& text) {
  return !text.empty() && text.size() <= 40 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

Result<RouteResponse> readAnswer(long statusCode, std::string_view body) {
  // The code is read whatever the status: OSRM answers "NoRoute" with 400.
  auto parsed = parseJson(body);
  const bool isObject = parsed && parsed.value().is_object();
  std::string codeText;
  if (isObject) {
    const auto code = parsed.value().find("code");
    if (code != parsed.value().end() && code->is_string()) codeText = code->get<std::string>();
  }
  if (codeText == "NoRoute") return RouteResponse{};
  if (statusCode != 200) {
    return routeError(RouteErrorCode::badStatus,
                      "The route service answered with HTTP status " + std::to_string(statusCode) + ".");
  }
  if (!parsed) {
    return routeError(RouteErrorCode::notJson, "The route service's answer is " + jsonProblem(parsed.error()) + ".");
  }
  if (!isObject) return routeError(RouteErrorCode::notJson, "The route service's answer is not a JSON object.");
  const nlohmann::json& answer = parsed.value();
  if (codeText != "Ok") {
    return routeError(RouteErrorCode::serviceCode, isPlainWord(codeText)
                                                       ? "The route service could not give a route (" + codeText + ")."
                                                       : std::string("The route service could not give a route."));
  }

  const Error unreadable =
      routeError(RouteErrorCode::unreadableRoute, "The route service's answer holds a route that cannot be read.");
  const auto routes = answer.find("routes");
  if (routes == answer.end() || !routes->is_array()) return unreadable;
  RouteResponse response;
  for (const auto& route : *routes) {
    if (!route.is_object()) return unreadable;
    const auto geometry = route.find("geometry");
    if (geometry == route.end() || !geometry->is_string()) return unreadable;
    auto points = polyline::decode(geometry->get_ref<const std::string&>());
    if (!points) return unreadable;
    response.routes.emplace_back(std::move(points).value());
  }
  return response;
}

}  // namespace

Error routeError(RouteErrorCode code, std::string description) {
  return Error{kRouteErrorDomain, static_cast<int>(code), {{Error::kDescriptionKey, std::move(description)}}};
}

// The answer is read on a session's thread, where an exception has nowhere
// to go: one that does not fit in memory is an answer that cannot be read.
Result<RouteResponse> routesFromOsrmAnswer(long statusCode, std::string_view body) {
  try {
    return readAnswer(statusCode, body);
  } catch (const std::bad_alloc&) {
    return routeError(RouteErrorCode::unreadableRoute, "The route service's answer is too large to be read.");
  }
}

}  // namespace platform
