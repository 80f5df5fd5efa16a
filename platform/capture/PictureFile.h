#pragma once

#include <filesystem>
#include <memory>

#include "platform/capture/VideoFrame.h"
#include "platform/core/Result.h"

namespace platform {

// A camera picture is decoded toward this many pixels a side, the preview's
// longer side on a 667-point screen at 3 pixels a point: the picture is
// decoded once, before any preview has a size, and a preview is never much
// larger. A 24 MP phone photo so decodes at 5/8 scale (9 MP), well within
// the image pixel budget, instead of being refused.
inline constexpr int kCameraPictureSide = 2048;

// Reads a PNG or JPEG file into a frame, upright as its Exif orientation
// says. A JPEG is decoded at the smallest eighth scale that still covers
// kCameraPictureSide on both sides, within the image pixel budget; a larger
// picture is then resampled to cover it.
// Transparent pixels are laid over black, as a camera picture has no alpha.
// A missing, unreadable, broken or truncated file, or one beyond the budget,
// gives an error whose description is a short phrase to follow the file's
// name ("is no PNG or JPEG picture").
Result<VideoFrame> loadPictureFile(const std::filesystem::path& path);

// The same, decoded once for a camera to show: the program checks the
// picture by decoding it with this and hands the very frame to the camera,
// which then never reads the file again, so a file replaced or cut after the
// check cannot turn the camera black. The frame is held for as long as a
// camera may show it (at most kCameraPictureSide a side, 16 MB). An error
// keeps its domain and code and its description names the file: "the camera
// picture <path> is no PNG or JPEG picture".
Result<std::shared_ptr<const VideoFrame>> loadCameraPicture(const std::filesystem::path& path);

}  // namespace platform
