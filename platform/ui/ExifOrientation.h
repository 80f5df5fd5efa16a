#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Pixels of 4 bytes, `width` x `height`, rows `stride` bytes apart, as a
// camera stored them, turned and mirrored the way the Exif orientation
// (1 to 8) says so that they show upright. Orientations 5 to 8 swap width
// and height. The result has rows as every picture has them (`codecs::strideFor`); memory for
// it may run out (std::bad_alloc). Orientation 1 and unknown ones keep the
// pixels as they are.
struct OrientedPixels {
  int width;
  int height;
  int stride;
  std::vector<std::uint8_t> pixels;
};
OrientedPixels orientPixels(OrientedPixels stored, int orientation);

// Whether the orientation turns the picture a quarter (width and height swap).
inline bool swapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

}  // namespace platform
