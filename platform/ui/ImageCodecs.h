#pragma once

// The readers behind Image: shared only by Image.cpp and the decoders.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "platform/ui/Image.h"

namespace platform::codecs {

int strideFor(int width);
// One 0xAARRGGBB word with the colour premultiplied by `a`.
std::uint32_t packPremultiplied(unsigned r, unsigned g, unsigned b, unsigned a);
bool withinLimits(std::uint64_t width, std::uint64_t height, const ImageDecodeOptions& options);

// Each gives null when the bytes are broken or truncated, when the picture
// is beyond the options' limits or the decode's work budget, or when memory
// for it cannot be had.
ImageRef decodePng(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options);
ImageRef decodeJpeg(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options);
std::optional<std::pair<int, int>> pngHeaderSize(std::span<const std::uint8_t> bytes);
std::optional<std::pair<int, int>> jpegHeaderSize(std::span<const std::uint8_t> bytes);

}  // namespace platform::codecs
