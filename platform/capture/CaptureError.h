#pragma once

#include <string>

#include "platform/core/Error.h"

namespace platform {

// Errors of the camera layer: opening devices, negotiating formats, decoding
// pictures. The description names the cause; it never carries picture data.
struct CaptureError {
  static constexpr const char* kDomain = "capture";

  enum Code {
    noDevice = 1,
    openFailed = 2,
    notACamera = 3,
    badPicture = 4,
    unreadableFile = 5,
  };

  static Error make(Code code, std::string description);
  // The description followed by ": " and the text of `errnoValue`.
  static Error fromErrno(Code code, const std::string& what, int errnoValue);
};

}  // namespace platform
