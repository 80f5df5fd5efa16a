/*
 * Builds an error's description and its one-line log text from domain, code and userInfo.
 */
#include "platform/core/Error.h"

namespace platform {

std::string Error::description() const {
  if (auto it = userInfo.find(kDescriptionKey); it != userInfo.end()) return it->second;
  return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

std::string Error::text() const {
  std::string printed =
      "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + description() + "\" UserInfo={";
  bool first = true;
  for (const auto& [name, value] : userInfo) {
    // The description already stands in quotes; the remaining entries follow in the map's name
    // order.
    if (name == kDescriptionKey) continue;
    printed += (first ? "" : ", ") + name + "=" + value;
    first = false;
  }
  return printed + "}";
}

}  // namespace platform
