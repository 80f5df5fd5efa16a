#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/places/AppSettings.h"
#include "platform/maps/RouteService.h"
#include "tests/support/LoopbackHttpServer.h"

namespace screens_test {

// The key the screen tests run with; no console line may contain it.
inline constexpr const char* kTestKey = "test-key-for-the-screens-000000000000000";

// One loopback peer for the whole test process, serving the places web
// service, the route service and the photos: the app's settings are fixed
// once per process, so they point at this peer from the first test on.
// Requests get what the current test's responder gives (404 when none).
class ScreenService {
 public:
  using Responder = testing_support::LoopbackHttpServer::Responder;
  using Reply = testing_support::LoopbackHttpServer::Reply;

  static ScreenService& shared() {
    static ScreenService service;
    return service;
  }

  void answerWith(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
  }
  // Targets received since the last reset.
  std::vector<std::string> targets() const {
    const auto all = server_.targets();
    std::lock_guard lock(mutex_);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end()};
  }
  void reset() {
    const auto count = server_.targets().size();
    std::lock_guard lock(mutex_);
    seen_ = count;
    responder_ = {};
  }
  std::string origin() const { return server_.origin(); }

 private:
  ScreenService() {
    server_.answerWith([this](const std::string& target) {
      Responder responder;
      {
        std::lock_guard lock(mutex_);
        responder = responder_;
      }
      return responder ? responder(target) : Reply{404, "", "text/plain"};
    });
    app::Settings settings;
    settings.placesAPIKey = kTestKey;
    settings.placesServiceOrigin = server_.origin();
    app::AppSettings::install(settings);
    platform::RouteService::setDefaultOrigin(server_.origin());
  }

  testing_support::LoopbackHttpServer server_;
  mutable std::mutex mutex_;
  Responder responder_;
  std::size_t seen_ = 0;
};

}  // namespace screens_test
