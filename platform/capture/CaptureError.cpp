/*
 * Builds capture-domain errors with the text under the description key; fromErrno appends the
 * generic-category message, for example "open: No such file or directory".
 */
#include "platform/capture/CaptureError.h"

#include <system_error>

namespace platform {

Error CaptureError::make(Code code, std::string description) {
  return Error{kDomain, code, {{Error::kDescriptionKey, std::move(description)}}};
}

Error CaptureError::fromErrno(Code code, const std::string& what, int errnoValue) {
  return make(code, what + ": " + std::error_code(errnoValue, std::generic_category()).message());
}

}  // namespace platform
