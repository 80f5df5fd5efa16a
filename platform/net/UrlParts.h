#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The scheme (lower case), host and port of a URL as libcurl reads it; the
// host in lower case and in its plain form (an IPv4 address in four decimal
// parts, "127.1" as "127.0.0.1"; an IPv6 address in brackets, shortest form,
// "[::1]"); the port as digits, the scheme's own when none is written.
// Absent when the text is no URL with a host.
struct UrlParts {
  std::string scheme;
  std::string host;
  std::string port;
  bool hasUserInfo = false;  // a user name or password before the host

  static std::optional<UrlParts> of(std::string_view url);
  // The parts of `text` when it is an origin and nothing more,
  // "scheme://host[:port]": a path appended to it is the path of the URL it
  // makes (no user info, path, query or fragment). Absent otherwise.
  static std::optional<UrlParts> ofOrigin(std::string_view text);

  // Whether both name the same origin: scheme, host and port.
  bool sameOrigin(const UrlParts& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }

  // Whether a request to the URL keeps what it carries (a key) off the
  // network in the clear: https to any host, plain http only to this machine.
  // The one rule for every address a secret may travel to.
  bool keepsSecretsOffTheNetwork() const;
};

// A host that names this machine: "localhost", 127.0.0.0/8 written as an
// address (never a name that merely begins "127."), or "[::1]".
bool isLoopbackHost(std::string_view host);

}  // namespace platform
