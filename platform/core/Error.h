#pragma once

#include <map>
#include <string>

namespace platform {

// An error value: where it comes from (domain), which one (code) and texts
// about it. Expected failures travel as these, never as exceptions.
struct Error {
  static constexpr const char* kDescriptionKey = "description";

  std::string domain;
  int code = 0;
  std::map<std::string, std::string> userInfo;

  // The text under "description", or a generic sentence naming domain and code.
  std::string description() const;

  // The whole error as a log line shows it:
  // Error Domain=<domain> Code=<code> "<description>" UserInfo={name=value, ...},
  // the entries in name order, the description's own entry left out.
  std::string text() const;
};

}  // namespace platform
