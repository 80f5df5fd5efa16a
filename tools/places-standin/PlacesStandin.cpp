#include "tools/places-standin/PlacesStandin.h"

#include <httplib.h>

#include <chrono>

#include "tools/places-standin/Endpoints.h"
#include "tools/places-standin/Pause.h"
#include "tools/places-standin/RequestLog.h"
#include "tools/places-standin/TileRoutes.h"

namespace standin {

namespace {

// start() reports its own errors under PlacesStandin: 1 already started, 2 certificate or key not
// valid, 3 port not bound; a log error is passed on unchanged.
platform::Error failure(int code, const std::string& text) {
  return platform::Error{"PlacesStandin", code, {{platform::Error::kDescriptionKey, text}}};
}

void methodNotAllowed(const httplib::Request&, httplib::Response& response) {
  response.status = 405;
  response.set_header("Allow", "GET");
  response.set_content("Method not allowed: this service answers GET only.\n", "text/plain; charset=UTF-8");
}

}  // namespace

PlacesStandin::PlacesStandin(StandinOptions options) : options_(std::move(options)) {}

// Joins the serving thread before thread_ is destroyed; destroying a joinable std::thread would
// call std::terminate.
PlacesStandin::~PlacesStandin() {
  stop();
}

std::string PlacesStandin::origin() const {
  return std::string(options_.certificate ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

platform::Result<int> PlacesStandin::start() {
  if (server_) return failure(1, "already started");
  if (options_.logFile) {
    auto log = RequestLog::open(*options_.logFile, options_.apiKey);
    if (!log) return log.error();
    log_ = std::move(log).value();
  }
  if (options_.certificate && options_.privateKey) {
    auto secure = std::make_unique<httplib::SSLServer>(options_.certificate->c_str(), options_.privateKey->c_str());
    if (!secure->is_valid()) return failure(2, "cannot read the certificate or its key");
    server_ = std::move(secure);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // The Pause must exist before addRoutes, since the routes' context copies pause_ at that moment.
  pause_ = std::make_shared<Pause>();
  addRoutes();
  // With port 0 the port chosen by bind_to_any_port goes straight into port_, and any result not
  // above 0 counts as a failure; a fixed port is recorded only once bound.
  const bool bound = options_.port == 0 ? (port_ = server_->bind_to_any_port("127.0.0.1")) > 0
                                        : server_->bind_to_port("127.0.0.1", options_.port);
  if (!bound) {
    server_.reset();
    return failure(3, "cannot listen on 127.0.0.1 port " + std::to_string(options_.port));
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
  // Cancelling first wakes handlers waiting in a slow scenario, so server_->stop() and the join do
  // not wait out the delay.
  pause_->cancel();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

void PlacesStandin::addRoutes() {
  const ServiceContext context{options_.apiKey, options_.scenarios, pause_};
  addPlacesEndpoints(*server_, context);
  addPhotoEndpoints(*server_, context);
  addRouteEndpoint(*server_, context);
  addTileRoutes(*server_);

  // Any path requested with one of these methods gets the 405 answer with an Allow: GET header.
  server_->Post(".*", methodNotAllowed);
  server_->Put(".*", methodNotAllowed);
  server_->Patch(".*", methodNotAllowed);
  server_->Delete(".*", methodNotAllowed);
  server_->Options(".*", methodNotAllowed);
  // Written just before each answer leaves, unrouted and refused ones included.
  if (log_) {
    server_->set_post_routing_handler([log = log_](const httplib::Request& request, httplib::Response& response) {
      log->record(request.method, request.target, response.status);
    });
  }
}

}  // namespace standin
