#pragma once

#include <cstdint>

namespace platform {

// How the device is held, as the compass and the accelerometer see it. Any
// value may be stored; the named ones are the device's own.
using DeviceOrientation = std::int32_t;

namespace device_orientation {
inline constexpr DeviceOrientation kUnknown = 0;
inline constexpr DeviceOrientation kPortrait = 1;
inline constexpr DeviceOrientation kPortraitUpsideDown = 2;
inline constexpr DeviceOrientation kLandscapeLeft = 3;
inline constexpr DeviceOrientation kLandscapeRight = 4;
inline constexpr DeviceOrientation kFaceUp = 5;
inline constexpr DeviceOrientation kFaceDown = 6;
}  // namespace device_orientation

}  // namespace platform
