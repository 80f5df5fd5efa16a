#pragma once

namespace platform {

// A compass reading.
struct Heading {
  // Degrees from true north, 0 … 360, 90 east; negative when invalid.
  double trueHeading = -1.0;
};

}  // namespace platform
