#include "tools/places-standin/PlacesStandin.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/geo/Location.h"
#include "platform/geo/Polyline.h"
#include "tools/places-standin/FixtureJson.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PhotoImage.h"
#include "tools/places-standin/TileRoutes.h"

namespace standin {

namespace {

constexpr const char* kJsonType = "application/json; charset=UTF-8";
constexpr long kMaximumRadius = 50000;

void sendJson(httplib::Response& response, const nlohmann::json& body) {
  response.status = 200;
  response.set_content(body.dump(3), kJsonType);
}

nlohmann::json statusOnly(const char* status) {
  return {{"html_attributions", nlohmann::json::array()}, {"status", status}};
}

std::optional<double> number(const std::string& text) {
  double value = 0.0;
  const auto* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// "LAT,LNG" as a valid coordinate.
std::optional<platform::Coordinate> coordinateParameter(const httplib::Request& request, const char* name) {
  if (!request.has_param(name)) return std::nullopt;
  const std::string text = request.get_param_value(name);
  const auto comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto latitude = number(text.substr(0, comma));
  const auto longitude = number(text.substr(comma + 1));
  if (!latitude || !longitude) return std::nullopt;
  const platform::Coordinate coordinate{*latitude, *longitude};
  if (!coordinate.isValid()) return std::nullopt;
  return coordinate;
}

const FixturePlace* placeWithReference(const std::string& reference) {
  for (const auto& place : fixturePlaces()) {
    if (place.reference == reference || place.placeId == reference) return &place;
  }
  return nullptr;
}

bool knownPhoto(const std::string& reference) {
  return std::any_of(fixturePlaces().begin(), fixturePlaces().end(), [&](const FixturePlace& place) {
    return std::find(place.photoReferences.begin(), place.photoReferences.end(), reference) !=
           place.photoReferences.end();
  });
}

// Points from `from` to `to`: along the latitude first, then the longitude,
// ten steps each, as a street route might turn once.
std::vector<platform::Coordinate> routePoints(platform::Coordinate from, platform::Coordinate to) {
  std::vector<platform::Coordinate> points;
  const platform::Coordinate corner{from.latitude, to.longitude};
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    points.push_back({from.latitude, from.longitude + (corner.longitude - from.longitude) * t});
  }
  for (int i = 1; i <= 10; ++i) {
    const double t = i / 10.0;
    points.push_back({corner.latitude + (to.latitude - corner.latitude) * t, to.longitude});
  }
  return points;
}

}  // namespace

PlacesStandin::PlacesStandin(StandinOptions options) : options_(std::move(options)) {}

PlacesStandin::~PlacesStandin() {
  stop();
}

std::string PlacesStandin::origin() const {
  return std::string(options_.certificate ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

platform::Result<int> PlacesStandin::start() {
  if (server_) return platform::Error{"PlacesStandin", 1, {{platform::Error::kDescriptionKey, "already started"}}};
  if (options_.certificate && options_.privateKey) {
    auto secure = std::make_unique<httplib::SSLServer>(options_.certificate->c_str(), options_.privateKey->c_str());
    if (!secure->is_valid()) {
      return platform::Error{
          "PlacesStandin", 2, {{platform::Error::kDescriptionKey, "cannot read the certificate or its key"}}};
    }
    server_ = std::move(secure);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  addRoutes();
  const bool bound = options_.port == 0 ? (port_ = server_->bind_to_any_port("127.0.0.1")) > 0
                                        : server_->bind_to_port("127.0.0.1", options_.port);
  if (!bound) {
    server_.reset();
    return platform::Error{
        "PlacesStandin",
        3,
        {{platform::Error::kDescriptionKey, "cannot listen on 127.0.0.1 port " + std::to_string(options_.port)}}};
  }
  if (options_.port != 0) port_ = options_.port;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() must not race the accept loop's start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  return port_;
}

void PlacesStandin::stop() {
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

void PlacesStandin::addRoutes() {
  const std::string apiKey = options_.apiKey;
  const auto keyAccepted = [apiKey](const httplib::Request& request) {
    return !apiKey.empty() && request.has_param("key") && request.get_param_value("key") == apiKey;
  };

  server_->Get("/maps/api/place/nearbysearch/json", [keyAccepted](const httplib::Request& request,
                                                                  httplib::Response& response) {
    if (!keyAccepted(request)) {
      auto body = statusOnly("REQUEST_DENIED");
      body["error_message"] = "The provided API key is invalid.";
      body["results"] = nlohmann::json::array();
      sendJson(response, body);
      return;
    }
    const auto location = coordinateParameter(request, "location");
    const auto radius = request.has_param("radius") ? number(request.get_param_value("radius")) : std::nullopt;
    const std::string type =
        request.has_param("types") ? request.get_param_value("types") : request.get_param_value("type");
    if (!location || !radius || *radius <= 0.0) {
      auto body = statusOnly("INVALID_REQUEST");
      body["results"] = nlohmann::json::array();
      sendJson(response, body);
      return;
    }
    const double within = std::min(*radius, static_cast<double>(kMaximumRadius));
    nlohmann::json results = nlohmann::json::array();
    for (const auto& place : fixturePlaces()) {
      const bool ofType = type.empty() || std::find(place.types.begin(), place.types.end(), type) != place.types.end();
      if (ofType && platform::geodesicDistance(*location, place.coordinate) <= within) {
        results.push_back(nearbyResultJson(place));
      }
    }
    auto body = statusOnly(results.empty() ? "ZERO_RESULTS" : "OK");
    body["results"] = std::move(results);
    sendJson(response, body);
  });

  server_->Get(
      "/maps/api/place/details/json", [keyAccepted](const httplib::Request& request, httplib::Response& response) {
        if (!keyAccepted(request)) {
          auto body = statusOnly("REQUEST_DENIED");
          body["error_message"] = "The provided API key is invalid.";
          sendJson(response, body);
          return;
        }
        const std::string reference =
            request.has_param("reference") ? request.get_param_value("reference") : request.get_param_value("placeid");
        if (reference.empty()) {
          sendJson(response, statusOnly("INVALID_REQUEST"));
          return;
        }
        const FixturePlace* place = placeWithReference(reference);
        if (place == nullptr) {
          sendJson(response, statusOnly("NOT_FOUND"));
          return;
        }
        auto body = statusOnly("OK");
        body["result"] = detailsResultJson(*place);
        sendJson(response, body);
      });

  server_->Get("/maps/api/place/photo", [keyAccepted](const httplib::Request& request, httplib::Response& response) {
    if (!keyAccepted(request)) {
      response.status = 403;
      response.set_content("The provided API key is invalid.", "text/plain");
      return;
    }
    const std::string reference = request.get_param_value("photoreference");
    const auto maxWidth = number(request.get_param_value("maxwidth"));
    if (reference.empty() || !maxWidth || *maxWidth < 1.0) {
      response.status = 400;
      response.set_content("Bad request: photoreference and maxwidth are required.", "text/plain");
      return;
    }
    if (!knownPhoto(reference)) {
      response.status = 404;
      response.set_content("Photo not found.", "text/plain");
      return;
    }
    response.status = 200;
    response.set_content(photoPng(reference, static_cast<int>(std::min(*maxWidth, 1600.0))), "image/png");
  });

  addTileRoutes(*server_);

  server_->Get("/maps/api/directions/json", [](const httplib::Request& request, httplib::Response& response) {
    const auto from = coordinateParameter(request, "origin");
    const auto to = coordinateParameter(request, "destination");
    if (!from || !to) {
      auto body = statusOnly("INVALID_REQUEST");
      body["routes"] = nlohmann::json::array();
      sendJson(response, body);
      return;
    }
    const auto points = routePoints(*from, *to);
    double metres = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) metres += platform::geodesicDistance(points[i - 1], points[i]);
    nlohmann::json leg = {{"distance", {{"value", static_cast<long>(metres)}}},
                          {"duration", {{"value", static_cast<long>(metres / 1.4)}}}};
    nlohmann::json route = {{"legs", nlohmann::json::array({leg})},
                            {"overview_polyline", {{"points", platform::polyline::encode(points)}}},
                            {"summary", "stand-in route"}};
    auto body = statusOnly("OK");
    body["routes"] = nlohmann::json::array({route});
    sendJson(response, body);
  });
}

}  // namespace standin
