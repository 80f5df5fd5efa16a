#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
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
  // A picture whose pixels the caller writes, every one, before it is read:
  // decoders skip the fill that would only be overwritten.
  static VideoFrame unfilled(int width, int height);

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

  // Leaves new elements uninitialised (the constructors say what they hold).
  template <typename T>
  struct DefaultInit : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = DefaultInit<U>;
    };
    template <typename U>
    void construct(U* place) {
      ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
      ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
  };

  struct Unfilled {};
  VideoFrame(int width, int height, Unfilled);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t, DefaultInit<std::uint32_t>> pixels_;
};

}  // namespace platform
