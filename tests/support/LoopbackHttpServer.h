#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

// A recording HTTP peer on 127.0.0.1 at a free port, for tests of clients.
// Every GET is recorded (path and query as sent) and answered with the reply
// the test chose. With a certificate and key it speaks HTTPS instead.
class LoopbackHttpServer {
 public:
  struct Reply {
    Reply(int statusCode = 200, std::string bodyText = {}, std::string type = "application/json",
          std::string redirectTo = {})
        : status(statusCode),
          body(std::move(bodyText)),
          contentType(std::move(type)),
          location(std::move(redirectTo)) {}

    int status;
    std::string body;
    std::string contentType;
    std::string location;                                           // sent as the "Location" header when not empty
    std::vector<std::pair<std::string, std::string>> headers = {};  // sent as well
    bool chunked = false;                                           // the body sent in chunks, its length not announced
  };
  using Responder = std::function<Reply(const std::string& target)>;
  // Request header fields, names in lower case.
  using RequestHeaders = std::vector<std::pair<std::string, std::string>>;
  using HeaderResponder = std::function<Reply(const std::string& target, const RequestHeaders& headers)>;

  LoopbackHttpServer();
  LoopbackHttpServer(const std::filesystem::path& certificate, const std::filesystem::path& privateKey);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Every request gets `reply` from now on.
  void answer(Reply reply);
  void answerWith(Responder responder);
  // The same, for answers that depend on the request's header fields.
  void answerWithHeaders(HeaderResponder responder);

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" (or https).
  std::string origin() const;
  // Request targets in arrival order, e.g. "/maps/api/place/details/json?reference=a%20b".
  std::vector<std::string> targets() const;

 private:
  void start();

  std::unique_ptr<httplib::Server> server_;
  bool secure_ = false;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  HeaderResponder responder_;
  std::vector<std::string> targets_;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
int closedLoopbackPort();

// Writes a self-signed certificate for 127.0.0.1 and its key into `folder`
// with the openssl command; returns false when that fails.
bool writeSelfSignedCertificate(const std::filesystem::path& folder, std::filesystem::path& certificate,
                                std::filesystem::path& privateKey);

// A fresh folder for one test's files, under the test's temporary folder.
std::filesystem::path makeTestFolder(const std::string& name);

}  // namespace testing_support
