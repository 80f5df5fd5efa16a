#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The scheme (lower case) and host of a URL as libcurl reads it; the host in
// lower case, an IPv6 address in brackets ("[::1]"). Absent when the text is
// no URL with a host.
struct UrlParts {
  std::string scheme;
  std::string host;

  static std::optional<UrlParts> of(std::string_view url);
};

// A host that names this machine: "localhost", 127.0.0.0/8 written as an
// address (never a name that merely begins "127."), or "[::1]".
bool isLoopbackHost(std::string_view host);

}  // namespace platform
