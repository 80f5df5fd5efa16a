#pragma once

#include <system_error>

namespace platform {

// Whether `error` says the system had no memory or threads to give (a thread
// that could not be started, an allocation the kernel refused), as opposed
// to a fault of the work itself (a file that is not there, a bad argument).
// Guards that live through a shortage let every other error through.
inline bool isResourceShortage(const std::system_error& error) {
  const auto& code = error.code();
  return code == std::errc::resource_unavailable_try_again || code == std::errc::not_enough_memory;
}

}  // namespace platform
