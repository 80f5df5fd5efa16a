#pragma once

namespace platform {

// Where a map looks: the coordinate at the centre of the view, the zoom
// (level 0 shows the whole world in one 256-point tile, each level doubles
// the scale) and the heading (degrees clockwise from north that points up
// the view). A plain value: copy it, change a field, set it back.
struct MapCamera {
  double latitude = 0.0;   // degrees
  double longitude = 0.0;  // degrees
  float zoom = 0.0f;
  double heading = 0.0;  // degrees, kept as given

  static MapCamera make(double latitude, double longitude, float zoom, double heading = 0.0) {
    return {latitude, longitude, zoom, heading};
  }

  friend bool operator==(const MapCamera&, const MapCamera&) = default;
};

}  // namespace platform
