#pragma once

#include <string>

#include "platform/core/Result.h"

namespace app {

// Checks of the web-service addresses in the settings, read as libcurl reads
// a URL (platform::UrlParts). Plain http is taken only for a host on this
// machine (127.0.0.0/8 however written, ::1, "localhost"): the API key
// travels with the places requests and must not cross a network in the
// clear. The errors' descriptions say what is wrong without quoting the text.
class ServiceAddress {
 public:
  static constexpr const char* kErrorDomain = "ServiceAddress";

  // "http(s)://host[:port]", an optional trailing "/" dropped.
  static platform::Result<std::string> origin(std::string text);
  // An http(s) URL holding each of "{z}", "{x}" and "{y}", such as
  // "https://tiles.example/{z}/{x}/{y}.png".
  static platform::Result<std::string> tileTemplate(std::string text);
};

}  // namespace app
