#include "platform/capture/FrameSize.h"

#include <algorithm>
#include <cmath>

namespace platform {

FrameSize coverSize(int width, int height, FrameSize target) {
  if (target.empty() || width <= 0 || height <= 0) return {width, height};
  const double factor =
      std::max(static_cast<double>(target.width) / width, static_cast<double>(target.height) / height);
  // Scaling costs more than it saves unless it at least halves the pixels.
  if (factor * factor > 0.5) return {width, height};
  // Rounded up so the scaled picture never falls short of the target.
  return {std::min(width, static_cast<int>(std::ceil(width * factor - 1e-9))),
          std::min(height, static_cast<int>(std::ceil(height * factor - 1e-9)))};
}

}  // namespace platform
