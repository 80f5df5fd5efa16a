#pragma once

namespace platform {

// A size in pixels that a frame should cover. Frames larger than it in both
// directions may be scaled down (keeping their aspect ratio) as long as they
// still cover it; an empty size asks for the camera's own size.
struct FrameSize {
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

// The smallest size with the aspect ratio of `width` × `height` that still
// covers `target`; the picture's own size when that would not at least
// halve its pixels (scaling would cost more than it saves).
FrameSize coverSize(int width, int height, FrameSize target);

}  // namespace platform
