#include "platform/core/Error.h"

namespace platform {

std::string Error::description() const {
  if (auto it = userInfo.find(kDescriptionKey); it != userInfo.end()) return it->second;
  return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

}  // namespace platform
