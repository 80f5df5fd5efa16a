#include "bench/capture/TableYuyv.h"

#include <algorithm>
#include <cstdint>

// The portable per-pixel conversion the capture stream used before it
// converted with libyuv, kept so the benchmark shows both in one run.
namespace capture_bench {

namespace {

// Fixed-point BT.601 video range: channel = (298 (Y − 16) + k (chroma − 128) + 128) / 256,
// with each term looked up per byte value and the sum clamped by table.
struct Tables {
  int luma[256];
  int redFromCr[256];
  int greenFromCb[256];
  int greenFromCr[256];
  int blueFromCb[256];
  // Sums range from about −70000 to 140000; shifted right by 8 they index
  // this table after an offset of 320.
  std::uint8_t clamp[1024];

  Tables() {
    for (int i = 0; i < 256; ++i) {
      luma[i] = 298 * (i - 16) + 128;
      redFromCr[i] = 409 * (i - 128);
      greenFromCb[i] = -100 * (i - 128);
      greenFromCr[i] = -208 * (i - 128);
      blueFromCb[i] = 516 * (i - 128);
    }
    for (int i = 0; i < 1024; ++i) clamp[i] = static_cast<std::uint8_t>(std::clamp(i - 320, 0, 255));
  }
};

const Tables& tables() {
  static const Tables instance;
  return instance;
}

inline std::uint32_t toRgb(const Tables& t, int c, int red, int green, int blue) {
  return platform::VideoFrame::kOpaque | static_cast<std::uint32_t>(t.clamp[((c + red) >> 8) + 320]) << 16 |
         static_cast<std::uint32_t>(t.clamp[((c + green) >> 8) + 320]) << 8 |
         static_cast<std::uint32_t>(t.clamp[((c + blue) >> 8) + 320]);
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

platform::VideoFrame decodeYuyvByTables(std::span<const std::uint8_t> data, int width, int height, std::size_t stride) {
  if (!fits(data.size(), width, height, stride)) return {};
  const Tables& t = tables();
  platform::VideoFrame frame(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = data.data() + stride * static_cast<std::size_t>(y);
    std::uint32_t* out = frame.row(y);
    for (int x = 0; x < width; x += 2, in += 4, out += 2) {
      const int red = t.redFromCr[in[3]];
      const int green = t.greenFromCb[in[1]] + t.greenFromCr[in[3]];
      const int blue = t.blueFromCb[in[1]];
      out[0] = toRgb(t, t.luma[in[0]], red, green, blue);
      out[1] = toRgb(t, t.luma[in[2]], red, green, blue);
    }
  }
  return frame;
}

}  // namespace capture_bench
