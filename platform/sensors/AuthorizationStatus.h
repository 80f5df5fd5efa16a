#pragma once

namespace platform {

// Whether the program may use the location service. Numbered as the device
// reports them; 0 means the user has not been asked yet.
enum class AuthorizationStatus {
  kNotDetermined = 0,
  kRestricted = 1,
  kDenied = 2,
  kAuthorizedAlways = 3,
  kAuthorizedWhenInUse = 4,
};

// True for the two statuses under which fixes are delivered.
inline bool isAuthorized(AuthorizationStatus status) {
  return status == AuthorizationStatus::kAuthorizedAlways || status == AuthorizationStatus::kAuthorizedWhenInUse;
}

}  // namespace platform
