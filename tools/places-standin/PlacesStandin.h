#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Result.h"

namespace httplib {
class Server;
}

namespace standin {

struct StandinOptions {
  // The key that requests must carry; any other answers as denied.
  std::string apiKey;
  // 0: any free port.
  int port = 0;
  // With both set, the stand-in speaks HTTPS with this certificate (PEM).
  std::optional<std::filesystem::path> certificate;
  std::optional<std::filesystem::path> privateKey;
};

// The local stand-in of the places web service, on 127.0.0.1 only. It answers
// from the fixture data set:
//   /maps/api/place/nearbysearch/json?location=LAT,LNG&radius=M&types=KEY&key=K
//   /maps/api/place/details/json?reference=R&key=K
//   /maps/api/place/photo?maxwidth=W&photoreference=R&key=K   (PNG bytes)
//   /maps/api/directions/json?origin=LAT,LNG&destination=LAT,LNG
// A missing or wrong key is denied as the real service denies it.
class PlacesStandin {
 public:
  explicit PlacesStandin(StandinOptions options);
  ~PlacesStandin();
  PlacesStandin(const PlacesStandin&) = delete;
  PlacesStandin& operator=(const PlacesStandin&) = delete;

  // Binds and starts serving on a thread of its own; the bound port, or an
  // error when the port cannot be had or the certificate not be read.
  platform::Result<int> start();
  // Stops serving and waits for the serving thread; safe to call twice.
  void stop();

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" or "https://…".
  std::string origin() const;

 private:
  void addRoutes();

  StandinOptions options_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace standin
