#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/capture/VideoFrame.h"

namespace capture_test {

// A picture of `width` × `height` whose left half is `left` and right half `right`.
platform::VideoFrame halves(int width, int height, std::uint32_t left, std::uint32_t right);
// `frame` compressed as a baseline JPEG of high quality.
std::vector<std::uint8_t> encodeJpeg(const platform::VideoFrame& frame);
// The same JPEG without its Huffman tables, as many webcams send MJPEG frames.
std::vector<std::uint8_t> withoutHuffmanTables(const std::vector<std::uint8_t>& jpeg);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// Writes `frame` as a PNG file; pixels with `alpha` below 255 are see-through.
void writePng(const std::filesystem::path& path, const platform::VideoFrame& frame, std::uint8_t alpha = 255);
// A fresh, empty folder for one test's files.
std::filesystem::path freshFolder(const std::string& name);

}  // namespace capture_test
