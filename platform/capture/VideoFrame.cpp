/*
 * Builds frames and packs colours into the 0xAARRGGBB words that the header describes.
 */
#include "platform/capture/VideoFrame.h"

#include <algorithm>

namespace platform {

VideoFrame::VideoFrame(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kOpaque) {
  // A zero or negative side leaves no pixels. Both sides then become 0, so 5 × 0 reads as 0 × 0.
  if (pixels_.empty()) width_ = height_ = 0;
}

VideoFrame::VideoFrame(int width, int height, Unfilled)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
  if (pixels_.empty()) width_ = height_ = 0;
}

VideoFrame VideoFrame::unfilled(int width, int height) {
  return VideoFrame(width, height, Unfilled{});
}

std::uint32_t VideoFrame::rgb(int red, int green, int blue) {
  // Each channel is clamped to 0–255: rgb(300, -5, 128) gives 0xFFFF0080.
  const auto channel = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); };
  return kOpaque | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

}  // namespace platform
