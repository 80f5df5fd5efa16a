#pragma once

namespace platform {

// The orientation of the interface; the raw values are the platform's. Values
// outside the four named ones are carried by their raw number unchanged.
enum class InterfaceOrientation : int {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeRight = 3,
  landscapeLeft = 4,
};

inline bool isLandscape(InterfaceOrientation orientation) {
  return orientation == InterfaceOrientation::landscapeLeft || orientation == InterfaceOrientation::landscapeRight;
}

// Sets of orientations: bit (1 << raw value) per orientation.
struct InterfaceOrientationMask {
  static constexpr unsigned portrait = 1u << 1;
  static constexpr unsigned portraitUpsideDown = 1u << 2;
  static constexpr unsigned landscapeRight = 1u << 3;
  static constexpr unsigned landscapeLeft = 1u << 4;
  static constexpr unsigned landscape = landscapeLeft | landscapeRight;
  static constexpr unsigned all = portrait | portraitUpsideDown | landscape;
  static constexpr unsigned allButUpsideDown = portrait | landscape;

  static bool contains(unsigned mask, InterfaceOrientation orientation) {
    int raw = static_cast<int>(orientation);
    return raw >= 0 && raw < 32 && (mask & (1u << raw)) != 0;
  }
};

}  // namespace platform
