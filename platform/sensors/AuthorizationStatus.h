#pragma once

namespace platform {

// Whether the program may use the location service. Numbered as the device
// reports them; 0 means the user has not been asked yet.
enum class AuthorizationStatus {
  notDetermined = 0,
  restricted = 1,
  denied = 2,
  authorizedAlways = 3,
  authorizedWhenInUse = 4,
};

// True for the two statuses under which fixes are delivered.
inline bool isAuthorized(AuthorizationStatus status) {
  return status == AuthorizationStatus::authorizedAlways || status == AuthorizationStatus::authorizedWhenInUse;
}

}  // namespace platform
