#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/capture/FrameSize.h"
#include "platform/capture/VideoFrame.h"
#include "platform/core/Result.h"

namespace platform {

// Turns a YUYV 4:2:2 picture (Y0 U Y1 V per pair of pixels, video range,
// BT.601 colours, as webcams send it) into a frame, scaled down to the
// smallest size that still covers `target` (see coverSize). `stride` is the
// number of bytes per row, at least width × 2. An odd or non-positive size,
// a short stride or data shorter than the picture give an error; nothing is
// read past the end of `data`.
Result<VideoFrame> decodeYuyv(std::span<const std::uint8_t> data, int width, int height, std::size_t stride,
                              FrameSize target = {});

}  // namespace platform
