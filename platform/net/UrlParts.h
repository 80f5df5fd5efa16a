#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The scheme (lower case), host and port of a URL as libcurl reads it; the
// host in lower case, an IPv6 address in brackets ("[::1]"); the port as
// digits, the scheme's own when none is written. Absent when the text is no
// URL with a host.
struct UrlParts {
  std::string scheme;
  std::string host;
  std::string port;

  static std::optional<UrlParts> of(std::string_view url);

  // Whether both name the same origin: scheme, host and port.
  bool sameOrigin(const UrlParts& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }
};

// A host that names this machine: "localhost", 127.0.0.0/8 written as an
// address (never a name that merely begins "127."), or "[::1]".
bool isLoopbackHost(std::string_view host);

}  // namespace platform
