#pragma once

#include <string_view>

#include "platform/core/Error.h"
#include "platform/core/Result.h"
#include "platform/maps/Route.h"

namespace platform {

// Error domain of route service failures.
inline constexpr const char* kRouteErrorDomain = "Route";

// Codes of kRouteErrorDomain errors.
enum class RouteErrorCode {
  badRequest = 1,      // the points or the service's origin make no request
  transport = 2,       // the request did not get an answer
  badStatus = 3,       // an HTTP status other than 200
  notJson = 4,         // the body is not a JSON object
  serviceCode = 5,     // a `code` other than "Ok" and "NoRoute"
  unreadableRoute = 6  // a route without a readable geometry
};

Error routeError(RouteErrorCode code, std::string description);

// The routes of an answer of the OSRM HTTP route API (`code` "Ok" with each
// route's `geometry` an encoded polyline at five decimals; "NoRoute" for
// none), or the error that the status or body makes of it. The error texts
// never quote the body. An answer too large for the memory there is gives
// an unreadableRoute error rather than an exception.
Result<RouteResponse> routesFromOsrmAnswer(long statusCode, std::string_view body);

}  // namespace platform
