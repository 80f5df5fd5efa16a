#include "platform/capture/PictureFile.h"

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include <png.h>

#include "platform/capture/CaptureError.h"
#include "platform/capture/JpegDecoder.h"

namespace platform {

namespace {

// Pictures for the synthetic camera are photos, not archives: 64 MB is plenty.
constexpr std::streamoff kMaxFileBytes = 64 << 20;

Result<VideoFrame> decodePng(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const auto fail = [&image](const std::string& why) -> Result<VideoFrame> {
    png_image_free(&image);
    return CaptureError::make(CaptureError::kBadPicture, "PNG picture cannot be decoded: " + why);
  };
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return fail(image.message);
  if (image.width > kMaxPictureSide || image.height > kMaxPictureSide) return fail("picture too large");
  image.format = PNG_FORMAT_RGBA;
  const auto width = static_cast<int>(image.width);
  const auto height = static_cast<int>(image.height);
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return fail(image.message);
  VideoFrame frame(width, height);
  const std::uint8_t* in = rgba.data();
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = frame.row(y);
    for (int x = 0; x < width; ++x, in += 4) {
      const int alpha = in[3];
      out[x] = VideoFrame::rgb(in[0] * alpha / 255, in[1] * alpha / 255, in[2] * alpha / 255);
    }
  }
  return frame;
}

}  // namespace

Result<VideoFrame> loadPictureFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return CaptureError::make(CaptureError::kUnreadableFile, "cannot open picture " + path.string());
  const std::streamoff size = file.tellg();
  if (size <= 0 || size > kMaxFileBytes)
    return CaptureError::make(CaptureError::kUnreadableFile, "picture file is empty or too large: " + path.string());
  file.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
    return CaptureError::make(CaptureError::kUnreadableFile, "cannot read picture " + path.string());

  constexpr std::array<std::uint8_t, 4> kPngStart{0x89, 'P', 'N', 'G'};
  if (bytes.size() >= kPngStart.size() && std::equal(kPngStart.begin(), kPngStart.end(), bytes.begin()))
    return decodePng(bytes);
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return decodeJpeg(bytes);
  return CaptureError::make(CaptureError::kBadPicture, "not a PNG or JPEG picture: " + path.string());
}

}  // namespace platform
