#pragma once

#include <filesystem>

#include "platform/capture/VideoFrame.h"
#include "platform/core/Result.h"

namespace platform {

// Reads a PNG or JPEG file into a frame.
// Transparent pixels are laid over black, as a camera picture has no alpha.
// A missing, unreadable or broken file gives an error.
Result<VideoFrame> loadPictureFile(const std::filesystem::path& path);

}  // namespace platform
