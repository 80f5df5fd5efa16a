#pragma once

namespace platform {

// How a view's content (an image) fills its bounds; the raw values are the platform's.
enum class ContentMode {
  scaleToFill = 0,      // stretched to the bounds
  scaleAspectFit = 1,   // whole image visible, aspect kept, centred
  scaleAspectFill = 2,  // bounds covered, aspect kept, centred, overflow cut off
  center = 4,           // natural size, centred
};

}  // namespace platform
