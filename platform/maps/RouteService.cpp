/*
 * Builds a driving-route request from the configured origin and two coordinates, sends it through
 * a fresh HTTP session, and hands the decoded routes or an error to the caller's completion. A
 * process-wide default origin, kept in a function-local static, feeds the default constructor.
 * Every path through calculate, the early rejections included, ends in answerOnMainLoop, so the
 * completion is always posted to the main loop and never called before calculate returns.
 */
#include "platform/maps/RouteService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/maps/OsrmRouteAnswer.h"
#include "platform/net/HttpSession.h"
#include "platform/net/Url.h"

namespace platform {

namespace {

std::string& defaultOriginValue() {
  // A function-local static is built on first use, so setting or reading it from another file's
  // static initialisation still finds it constructed.
  static std::string origin;
  return origin;
}

// Six decimals (about 0.1 m) in the C locale's notation, whatever the process locale.
std::string degreesText(double degrees) {
  char text[32];
  // Fixed notation with six decimals, for example -0.1275 gives "-0.127500".
  const auto end = std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 6).ptr;
  return std::string(text, end);
}

std::string pointText(const Coordinate& point) {
  // Longitude comes before latitude: latitude 52.5 and longitude 13.4 give "13.400000,52.500000".
  return degreesText(point.longitude) + "," + degreesText(point.latitude);
}

void answerOnMainLoop(RouteService::Completion completion, Result<RouteResponse> outcome) {
  // The lambda is mutable so the outcome can be moved out; a value becomes the response, anything
  // else becomes the error.
  RunLoop::main().post([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
    if (outcome) {
      completion(std::move(outcome).value(), std::nullopt);
    } else {
      completion(std::nullopt, outcome.error());
    }
  });
}

}  // namespace

void RouteService::setDefaultOrigin(std::string origin) {
  defaultOriginValue() = std::move(origin);
}

const std::string& RouteService::defaultOrigin() {
  return defaultOriginValue();
}

RouteService::RouteService(std::string origin, HttpSessionConfiguration configuration)
    : origin_(std::move(origin)), configuration_(configuration) {
  configuration_.maximumBodyBytes = std::min(configuration_.maximumBodyBytes, kMaximumAnswerBytes);
  while (!origin_.empty() && origin_.back() == '/') origin_.pop_back();
}

void RouteService::calculate(const RouteRequest& request, Completion completion) const {
  if (!request.source.isValid() || !request.destination.isValid()) {
    answerOnMainLoop(std::move(completion),
                     routeError(RouteErrorCode::badRequest, "A route was asked for between points off the earth."));
    return;
  }
  // Url::parse yields nothing when the assembled text is not an http(s) URL, which the next check
  // turns into badRequest.
  const auto url = Url::parse(origin_ + "/route/v1/driving/" + pointText(request.source) + ";" +
                              pointText(request.destination) + "?overview=full&geometries=polyline&alternatives=false");
  if (!url) {
    answerOnMainLoop(std::move(completion),
                     routeError(RouteErrorCode::badRequest, "The route service's address is not an http(s) URL."));
    return;
  }
  // The callback captures only the completion, not this, so it does not depend on the service
  // outliving the request.
  HttpSession::make(configuration_)
      ->get(*url,
            [completion = std::move(completion)](std::optional<std::string> body, std::optional<HttpResponse> response,
                                                 std::optional<Error> error) mutable {
              // A missing body or response counts as a transport failure even without an error; a
              // session error's description is preferred when there is one.
              if (error || !body || !response) {
                answerOnMainLoop(std::move(completion),
                                 routeError(RouteErrorCode::transport,
                                            error ? error->description() : std::string("The request got no answer.")));
                return;
              }
              // Both the status code and the body go to the decoder, which chooses between routes
              // and an error.
              answerOnMainLoop(std::move(completion), routesFromOsrmAnswer(response->statusCode, *body));
            });
}

}  // namespace platform
