#pragma once

namespace platform {

// What a map view offers the user besides the map itself.
struct MapSettings {
  bool myLocationButton = false;  // a button that moves the camera to the device's location
  bool compassButton = false;     // a compass, shown while the map is turned, that turns it back to north
  bool zoomGestures = true;       // double tap and mouse wheel zoom
  bool rotateGestures = true;     // turning the map by gesture (the wheel's horizontal axis)
};

}  // namespace platform
