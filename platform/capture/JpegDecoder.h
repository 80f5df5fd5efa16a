#pragma once

#include <cstdint>
#include <span>

#include "platform/capture/FrameSize.h"
#include "platform/capture/VideoFrame.h"
#include "platform/core/Result.h"

namespace platform {

// Largest picture side the decoders accept, so a header cannot ask for
// gigabytes of memory.
inline constexpr int kMaxPictureSide = 8192;

// Decodes one JPEG picture (a JPEG file, or one MJPEG frame of a webcam,
// which may leave out its Huffman tables) into a frame. With a `target`, the
// decoder's own scaling (by eighths) makes the picture as small as it can
// while it still covers the target. Broken or truncated data gives an error,
// never a crash.
Result<VideoFrame> decodeJpeg(std::span<const std::uint8_t> data, FrameSize target = {});

}  // namespace platform
