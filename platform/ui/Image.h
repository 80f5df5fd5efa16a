#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform {

class Image;
using ImageRef = std::shared_ptr<const Image>;

// Pixels a decoded picture may hold unless the caller says otherwise: a
// 4096 x 4096 photo (64 MiB of pixels).
inline constexpr std::size_t kDefaultImagePixelBudget = 4096u * 4096u;
inline constexpr int kMaximumImageSide = 8192;
// Picture files are read whole before decoding; their pixels have the budget.
inline constexpr std::size_t kMaximumPictureFileBytes = 64u * 1024u * 1024u;

// How far a decode may go. Pictures come from the network and from files: a
// header may claim any size, so the size is read from the header first and a
// picture beyond these limits is refused before memory is set aside for its
// pixels.
struct ImageDecodeOptions {
  std::size_t maximumPixels = kDefaultImagePixelBudget;
  int maximumSide = kMaximumImageSide;
  // The size in pixels the picture is shown at, 0 for its natural size. A
  // JPEG is then decoded at the smallest of its eighths that still covers
  // it, and any picture at least twice that size is resampled to cover it,
  // so a large photo in a small view holds only the pixels it shows. With a
  // fit size, a JPEG beyond the limits at that eighth is decoded at the
  // largest eighth within them instead of being refused.
  int fitWidth = 0;
  int fitHeight = 0;
};

// An immutable bitmap, shared by reference. Pixels are 32-bit premultiplied
// ARGB in native byte order (cairo's ARGB32), rows `stride()` bytes apart.
// One image pixel is one point when drawn at its natural size.
class Image {
 public:
  // PNG or JPEG (told apart by their signatures); null when unreadable or
  // truncated, when beyond the limits or the decode's work budget (a JPEG of
  // too many scans), or when memory for it cannot be had. A JPEG shows
  // upright as its Exif orientation says; a PNG's text and other ancillary
  // chunks are skipped unread.
  static ImageRef fromFile(const std::filesystem::path& path, const ImageDecodeOptions& options = {});
  static ImageRef fromBytes(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options = {});
  // The width and height a PNG or JPEG header claims, without decoding any
  // pixel; absent when the bytes start no such picture.
  static std::optional<std::pair<int, int>> headerSize(std::span<const std::uint8_t> bytes);
  // The image resource `name` of the main bundle, as PNG or JPEG; null when there is none.
  static ImageRef named(std::string_view name);
  // Wraps pixels already in the layout above; null when the sizes do not match.
  static ImageRef fromPixels(int width, int height, int stride, std::vector<std::uint8_t> pixels);
  // A solid image, for placeholders and tests.
  static ImageRef filled(int width, int height, Color color);

  Size size() const { return {static_cast<double>(width_), static_cast<double>(height_)}; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  int stride() const { return stride_; }
  const std::uint8_t* data() const { return pixels_.data(); }
  // The colour of one pixel, un-premultiplied; clear outside the image.
  Color pixelAt(int x, int y) const;
  // This image resampled to `width` x `height` pixels. The last size asked
  // for is kept, so an image drawn small every frame is resampled once.
  ImageRef scaledTo(int width, int height) const;

  Image(int width, int height, int stride, std::vector<std::uint8_t> pixels)
      : width_(width), height_(height), stride_(stride), pixels_(std::move(pixels)) {}

 private:
  int width_;
  int height_;
  int stride_;
  std::vector<std::uint8_t> pixels_;
  mutable std::mutex scaledMutex_;
  mutable ImageRef scaled_;
};

}  // namespace platform
