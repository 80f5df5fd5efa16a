#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace platform {

// Settings of an HTTP client session. The defaults are the platform's usual
// ones; tests shorten the time-outs.
struct HttpSessionConfiguration {
  // Sent as the User-Agent header when not empty; empty sends none.
  std::string userAgent;
  // Seconds a connection may stay silent (while connecting, or between bytes)
  // before the request fails as timed out.
  double timeoutIntervalForRequest = 60.0;
  // Seconds one request may take in all.
  double timeoutIntervalForResource = 7.0 * 24.0 * 3600.0;
  // Bodies larger than this fail the request instead of filling memory.
  std::size_t maximumBodyBytes = 64u * 1024u * 1024u;
  // A PEM file of certificate authorities trusted instead of the system's,
  // for hosts and tests that serve HTTPS with a certificate of their own;
  // empty: the system's authorities.
  std::string certificateAuthoritiesFile;
  // Starts the thread that runs a session's requests; empty: a std::thread.
  // Tests put a starter here that fails as the system does when it has no
  // thread left to give (by throwing std::system_error).
  std::function<std::thread(std::function<void()>)> threadStarter;
};

}  // namespace platform
