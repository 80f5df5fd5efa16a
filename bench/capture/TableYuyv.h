#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/capture/VideoFrame.h"

namespace capture_bench {

// YUYV (BT.601 video range) to frame words by lookup tables, one pixel pair
// at a time; an empty frame when the data does not hold the picture.
platform::VideoFrame decodeYuyvByTables(std::span<const std::uint8_t> data, int width, int height, std::size_t stride);

}  // namespace capture_bench
