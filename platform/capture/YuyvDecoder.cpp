#include "platform/capture/YuyvDecoder.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <libyuv/convert_argb.h>
#include <libyuv/scale_argb.h>

#include "platform/capture/CaptureError.h"
#include "platform/capture/JpegDecoder.h"

namespace platform {

namespace {

bool fits(std::size_t size, int width, int height, std::size_t stride) {
  if (width <= 0 || height <= 0 || width % 2 != 0) return false;
  if (width > kMaxPictureSide || height > kMaxPictureSide) return false;
  const auto rowBytes = static_cast<std::size_t>(width) * 2;
  // libyuv takes strides as int.
  if (stride < rowBytes || stride > static_cast<std::size_t>(INT_MAX)) return false;
  const auto rows = static_cast<std::size_t>(height - 1);
  if (rows != 0 && stride > (SIZE_MAX - rowBytes) / rows) return false;
  return size >= stride * rows + rowBytes;
}

// libyuv's ARGB is B, G, R, A in memory: the frame's 0xAARRGGBB words on a
// little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "frame words are written as little-endian ARGB");

std::uint8_t* bytes(VideoFrame& frame) {
  return reinterpret_cast<std::uint8_t*>(frame.row(0));
}

}  // namespace

Result<VideoFrame> decodeYuyv(std::span<const std::uint8_t> data, int width, int height, std::size_t stride,
                              FrameSize target) {
  if (!fits(data.size(), width, height, stride))
    return CaptureError::make(CaptureError::Code::badPicture, "YUYV data does not hold a " + std::to_string(width) +
                                                                  "x" + std::to_string(height) + " picture");
  const int inStride = static_cast<int>(stride);
  const FrameSize size = coverSize(width, height, target);
  auto frame = VideoFrame::unfilled(size.width, size.height);
  if (size.width == width && size.height == height) {
    libyuv::YUY2ToARGB(data.data(), inStride, bytes(frame), width * 4, width, height);
    return frame;
  }
  // The capture thread converts every frame at one size, so the full-size
  // picture's memory is kept for the next frame of that thread.
  thread_local std::vector<std::uint32_t> full;
  full.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  auto* fullBytes = reinterpret_cast<std::uint8_t*>(full.data());
  libyuv::YUY2ToARGB(data.data(), inStride, fullBytes, width * 4, width, height);
  libyuv::ARGBScale(fullBytes, width * 4, width, height, bytes(frame), size.width * 4, size.width, size.height,
                    libyuv::kFilterBilinear);
  return frame;
}

}  // namespace platform
