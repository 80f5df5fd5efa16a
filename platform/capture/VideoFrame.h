#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One picture of a camera, upright, in 32-bit words 0xAARRGGBB (alpha always
// 0xFF), row after row without padding. The word layout is the one cairo
// paints from, so a frame reaches the screen without another conversion.
class VideoFrame {
 public:
  static constexpr std::uint32_t kOpaque = 0xFF000000u;

  VideoFrame() = default;
  // A black picture of `width` × `height` pixels; negative sizes count as 0.
  VideoFrame(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  std::uint32_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
  void setPixel(int x, int y, std::uint32_t argb) { pixels_[index(x, y)] = argb; }
  std::uint32_t* row(int y) { return pixels_.data() + index(0, y); }
  const std::uint32_t* row(int y) const { return pixels_.data() + index(0, y); }
  const std::uint32_t* data() const { return pixels_.data(); }

  static std::uint32_t rgb(int red, int green, int blue);
  static int red(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFFu); }
  static int green(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFFu); }
  static int blue(std::uint32_t argb) { return static_cast<int>(argb & 0xFFu); }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
