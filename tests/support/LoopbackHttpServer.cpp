/*
 * Runs a cpp-httplib server, plain or TLS, on a loopback port picked by the system, and serves
 * every GET path from its own thread. Each request is recorded in targets_ and answered by the
 * responder current when it arrived. Both are read and written under mutex_, so the test thread
 * can swap answers or read targets while requests run. answer and answerWith wrap their responders
 * down to the header-aware form that is stored. Free helpers find an unused port, make a
 * certificate with the openssl command and make a per-process test folder.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <cctype>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <httplib.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestOutput.h"

namespace testing_support {

namespace fs = std::filesystem;

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {
  start();
}

LoopbackHttpServer::LoopbackHttpServer(const fs::path& certificate, const fs::path& privateKey)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), privateKey.c_str())), secure_(true) {
  start();
}

LoopbackHttpServer::~LoopbackHttpServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackHttpServer::start() {
  // This is the answer until the test sets one: status 200 with an empty JSON object.
  responder_ = [](const std::string&, const RequestHeaders&) { return Reply{200, "{}"}; };
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    std::string target = request.target;
    HeaderResponder responder;
    {
      std::lock_guard lock(mutex_);
      targets_.push_back(target);
      // The responder is copied under the lock and called outside it, so a slow responder does not
      // block answerWithHeaders or targets. A swap during a request does not change that request's
      // answer.
      responder = responder_;
    }
    RequestHeaders headers;
    for (const auto& [name, value] : request.headers) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      headers.emplace_back(std::move(lower), value);
    }
    const Reply reply = responder(target, headers);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.chunked) {
      // The body is shared so that the provider, which cpp-httplib calls after this handler
      // returns, still owns it.
      auto body = std::make_shared<const std::string>(reply.body);
      response.set_chunked_content_provider(reply.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        // Writes at most 64 KiB from offset per call. For example, a 150 KiB body goes out in
        // calls of 64, 64 and 22 KiB, then one more call finds offset at the end and ends the
        // stream.
        return sink.write(body->data() + offset, std::min<std::size_t>(64 * 1024, body->size() - offset));
      });
    } else {
      response.set_content(reply.body, reply.contentType.c_str());
    }
    if (!reply.location.empty()) response.set_header("Location", reply.location);
  });
  // Binding before listening makes port_ known before the constructor returns, so origin works at
  // once.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Requests sent before the accept loop runs would wait in the backlog
  // anyway; this only keeps stop() from racing the loop's start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

void LoopbackHttpServer::answer(Reply reply) {
  answerWith([reply](const std::string&) { return reply; });
}

void LoopbackHttpServer::answerWith(Responder responder) {
  answerWithHeaders([responder = std::move(responder)](const std::string& target, const RequestHeaders&) {
    return responder(target);
  });
}

void LoopbackHttpServer::answerWithHeaders(HeaderResponder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

std::string LoopbackHttpServer::origin() const {
  return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackHttpServer::targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

int closedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, and getsockname reads it back; the function returns 0
  // if bind or getsockname fails.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

bool writeSelfSignedCertificate(const fs::path& folder, fs::path& certificate, fs::path& privateKey) {
  certificate = folder / "server.crt";
  privateKey = folder / "server.key";
  ChildProcess openssl(
      "openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                  "subjectAltName=IP:127.0.0.1", "-keyout", privateKey.string(), "-out", certificate.string()});
  return openssl.waitForExit(60.0) == 0 && fs::exists(certificate) && fs::exists(privateKey);
}

fs::path makeTestFolder(const std::string& name) {
  fs::path folder = testOutputFolder() / (name + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace testing_support
