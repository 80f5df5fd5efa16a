#include "platform/capture/YuyvDecoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/capture/CaptureError.h"

namespace platform {

namespace {

// Fixed-point BT.601 video range: channel = (298 (Y − 16) + k (chroma − 128) + 128) / 256.
inline std::uint32_t toRgb(int luma, int cb, int cr) {
  const int c = 298 * (luma - 16) + 128;
  const int r = (c + 409 * cr) >> 8;
  const int g = (c - 100 * cb - 208 * cr) >> 8;
  const int b = (c + 516 * cb) >> 8;
  return VideoFrame::kOpaque | static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 16 |
         static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 8 | static_cast<std::uint32_t>(std::clamp(b, 0, 255));
}

bool fits(std::size_t size, int width, int height, std::size_t stride) {
  if (width <= 0 || height <= 0 || width % 2 != 0) return false;
  const auto rowBytes = static_cast<std::size_t>(width) * 2;
  if (stride < rowBytes) return false;
  const auto rows = static_cast<std::size_t>(height - 1);
  if (rows != 0 && stride > (SIZE_MAX - rowBytes) / rows) return false;
  return size >= stride * rows + rowBytes;
}

}  // namespace

Result<VideoFrame> decodeYuyv(std::span<const std::uint8_t> data, int width, int height, std::size_t stride) {
  if (!fits(data.size(), width, height, stride))
    return CaptureError::make(CaptureError::kBadPicture, "YUYV data does not hold a " + std::to_string(width) + "x" +
                                                             std::to_string(height) + " picture");
  VideoFrame frame(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = data.data() + stride * static_cast<std::size_t>(y);
    std::uint32_t* out = frame.row(y);
    for (int x = 0; x < width; x += 2, in += 4, out += 2) {
      const int cb = in[1] - 128;
      const int cr = in[3] - 128;
      out[0] = toRgb(in[0], cb, cr);
      out[1] = toRgb(in[2], cb, cr);
    }
  }
  return frame;
}

}  // namespace platform
