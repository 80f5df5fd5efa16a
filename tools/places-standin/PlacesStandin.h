#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Result.h"
#include "tools/places-standin/Scenarios.h"

namespace httplib {
class Server;
}

namespace standin {

class Pause;
class RequestLog;

struct StandinOptions {
  // The key that requests must carry; any other answers as denied.
  std::string apiKey;
  // 0: any free port.
  int port = 0;
  // With both set, the stand-in speaks HTTPS with this certificate (PEM).
  std::optional<std::filesystem::path> certificate;
  std::optional<std::filesystem::path> privateKey;
  // How it misbehaves on purpose; by default it does not.
  Scenarios scenarios;
  // When set, every request is written to this file, started afresh, as one
  // JSON line (see RequestLog).
  std::optional<std::filesystem::path> logFile;
};

// The local stand-in of the places web service, on 127.0.0.1 only. It
// answers from the fixture data set and checks every request against the
// exact form the app builds (see Endpoints.h for the paths): a wrong or
// missing key is denied, any other difference is an invalid request, and
// methods other than GET get status 405.
class PlacesStandin {
 public:
  explicit PlacesStandin(StandinOptions options);
  ~PlacesStandin();
  PlacesStandin(const PlacesStandin&) = delete;
  PlacesStandin& operator=(const PlacesStandin&) = delete;

  // Binds and starts serving on a thread of its own; the bound port, or an
  // error when the port cannot be had, the certificate not be read or the
  // log not be written.
  platform::Result<int> start();
  // Stops serving (cutting slow answers short) and waits for the serving
  // thread; safe to call twice.
  void stop();

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" or "https://…".
  std::string origin() const;

 private:
  void addRoutes();

  StandinOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<Pause> pause_;
  std::shared_ptr<RequestLog> log_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace standin
