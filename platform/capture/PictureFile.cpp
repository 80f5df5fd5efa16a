#include "platform/capture/PictureFile.h"

#include <cstring>
#include <new>
#include <span>
#include <string>

#include "platform/capture/CaptureError.h"
#include "platform/core/BoundedFile.h"
#include "platform/ui/Image.h"

namespace platform {

Result<VideoFrame> loadPictureFile(const std::filesystem::path& path) {
  // Only plain files of a sane size reach the decoder: a folder or a device
  // named as the picture must give an error, not an exception or a hang.
  const auto content = readBoundedFile(path, kMaximumPictureFileBytes);
  if (!content) return CaptureError::make(CaptureError::Code::unreadableFile, content.error().description());
  const std::string& text = content.value();
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  ImageDecodeOptions options;
  options.fitWidth = kCameraPictureSide;
  options.fitHeight = kCameraPictureSide;
  const auto image = Image::fromBytes(bytes, options);
  if (!image) {
    // The header only says what the failure was.
    const auto claimed = Image::headerSize(bytes);
    if (!claimed) return CaptureError::make(CaptureError::Code::unreadableFile, "is no PNG or JPEG picture");
    return CaptureError::make(CaptureError::Code::badPicture,
                              "holds a " + std::to_string(claimed->first) + " x " + std::to_string(claimed->second) +
                                  " picture that cannot be decoded");
  }
  try {
    auto frame = VideoFrame::unfilled(image->pixelWidth(), image->pixelHeight());
    for (int y = 0; y < frame.height(); ++y) {
      std::uint32_t* out = frame.row(y);
      std::memcpy(out, image->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->stride()),
                  static_cast<std::size_t>(frame.width()) * 4);
      // Premultiplied colours are the picture laid over black already.
      for (int x = 0; x < frame.width(); ++x) out[x] |= VideoFrame::kOpaque;
    }
    return frame;
  } catch (const std::bad_alloc&) {
    return CaptureError::make(CaptureError::Code::badPicture, "holds a picture too large for the memory left");
  }
}

Result<std::shared_ptr<const VideoFrame>> loadCameraPicture(const std::filesystem::path& path) {
  auto loaded = loadPictureFile(path);
  if (!loaded) {
    Error error = loaded.error();
    error.userInfo[Error::kDescriptionKey] = "the camera picture " + path.string() + " " + error.description();
    return error;
  }
  return std::make_shared<const VideoFrame>(std::move(loaded).value());
}

}  // namespace platform
