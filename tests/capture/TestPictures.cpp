/*
 * Makes test pictures and files for the capture tests: two-colour frames, their JPEG bytes, a copy
 * of those bytes without the Huffman table segments, PNG files with a chosen alpha, and
 * per-process output folders. Frames from halves feed encodeJpeg or writePng, and
 * withoutHuffmanTables expects bytes laid out the way encodeJpeg lays them out.
 */
#include "tests/capture/TestPictures.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/TestOutput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <png.h>

namespace capture_test {

using platform::VideoFrame;

VideoFrame halves(int width, int height, std::uint32_t left, std::uint32_t right) {
  VideoFrame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.setPixel(x, y, x < width / 2 ? left : right);
  return frame;
}

std::vector<std::uint8_t> encodeJpeg(const VideoFrame& frame) {
  const std::string bytes =
      testing_support::encodeJpeg(frame.width(), frame.height(), [&frame](int y, unsigned char* row) {
        for (int x = 0; x < frame.width(); ++x) {
          const auto pixel = frame.pixel(x, y);
          // Rows are packed as three bytes per pixel, in red, green, blue order, and the pixel's
          // alpha is dropped.
          row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(VideoFrame::red(pixel));
          row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(VideoFrame::green(pixel));
          row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(VideoFrame::blue(pixel));
        }
      });
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> withoutHuffmanTables(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  std::size_t at = 2;
  // Copy marker segments up to the start of scan, leaving out DHT (0xFFC4).
  while (at + 4 <= jpeg.size()) {
    const std::uint8_t marker = jpeg[at + 1];
    // A segment is 0xFF, a marker byte and a big-endian length that counts its own two bytes, so
    // the next segment starts 2 + length further on.
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (marker == 0xDA) break;
    if (marker != 0xC4)
      out.insert(out.end(), jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(at + 2 + length));
    at += 2 + length;
  }
  // From the scan marker on, the rest is copied unchanged, the entropy-coded data included.
  out.insert(out.end(), jpeg.begin() + static_cast<long>(at), jpeg.end());
  return out;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writePng(const std::filesystem::path& path, const VideoFrame& frame, std::uint8_t alpha) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const auto pixel = frame.pixel(x, y);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(VideoFrame::red(pixel)),
                               static_cast<std::uint8_t>(VideoFrame::green(pixel)),
                               static_cast<std::uint8_t>(VideoFrame::blue(pixel)), alpha});
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width());
  image.height = static_cast<png_uint_32>(frame.height());
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 lets libpng take the row length from the width and the RGBA format.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path freshFolder(const std::string& name) {
  auto folder = testing_support::testOutputFolder() / ("capture-" + name + "-" + std::to_string(::getpid()));
  // The process id keeps parallel runs apart, and removing the folder first clears anything left
  // under the same name.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace capture_test
