#pragma once

namespace platform {

// A point on the earth in degrees (WGS84).
struct Coordinate {
  double latitude = 0.0;   // degrees, -90 … 90
  double longitude = 0.0;  // degrees, -180 … 180

  // Latitude within ±90 and longitude within ±180, neither NaN.
  bool isValid() const { return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0; }

  friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

}  // namespace platform
