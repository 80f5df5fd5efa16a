#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Error.h"
#include "platform/maps/Route.h"
#include "platform/net/HttpSessionConfiguration.h"

namespace platform {

// Asks a routing server that speaks the OSRM HTTP route API for driving
// routes: GET {origin}/route/v1/driving/{lon},{lat};{lon},{lat}
// ?overview=full&geometries=polyline&alternatives=false.
//
// Each request is answered exactly once, on the main loop, with either the
// service's response (its routes, perhaps none) or an error whose
// description says what went wrong. The answer comes whether or not the
// service is still around. Made and used on the main loop.
class RouteService {
 public:
  using Completion = std::function<void(std::optional<RouteResponse> response, std::optional<Error> error)>;

  // Largest answer body a request takes, whatever the configuration allows;
  // a larger one is answered with a transport error. The full overview of a
  // city route is a few KB and that of a route across a continent well
  // under 1 MB; twice that keeps every real route and keeps a runaway answer
  // from filling memory as it is read and decoded.
  static constexpr std::size_t kMaximumAnswerBytes = 2u * 1024u * 1024u;

  // The origin ("https://host:port", a path prefix allowed) that services
  // made without one use; empty until the program sets it at launch.
  static void setDefaultOrigin(std::string origin);
  static const std::string& defaultOrigin();

  RouteService() : RouteService(defaultOrigin()) {}
  explicit RouteService(std::string origin, HttpSessionConfiguration configuration = {});

  const std::string& origin() const { return origin_; }

  // Starts the request; returns at once. Points off the earth, or an origin
  // that makes no http(s) URL, are answered with an error without a request.
  void calculate(const RouteRequest& request, Completion completion) const;

 private:
  std::string origin_;
  HttpSessionConfiguration configuration_;
};

}  // namespace platform
