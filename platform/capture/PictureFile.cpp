#include "platform/capture/PictureFile.h"

#include <cstring>

#include "platform/capture/CaptureError.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {
// Pictures for the synthetic camera are photos, not archives.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
}  // namespace

Result<VideoFrame> loadPictureFile(const std::filesystem::path& path) {
  // Only plain files of a sane size reach the decoder: a folder or a device
  // named as the picture must give an error, not an exception or a hang.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxFileBytes ||
      error)
    return CaptureError::make(CaptureError::Code::unreadableFile, "not a readable picture file: " + path.string());
  const auto image = Image::fromFile(path);
  if (!image)
    return CaptureError::make(CaptureError::Code::unreadableFile, "no PNG or JPEG picture in " + path.string());
  VideoFrame frame(image->pixelWidth(), image->pixelHeight());
  for (int y = 0; y < frame.height(); ++y) {
    std::uint32_t* out = frame.row(y);
    std::memcpy(out, image->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->stride()),
                static_cast<std::size_t>(frame.width()) * 4);
    // Premultiplied colours are the picture laid over black already.
    for (int x = 0; x < frame.width(); ++x) out[x] |= VideoFrame::kOpaque;
  }
  return frame;
}

}  // namespace platform
