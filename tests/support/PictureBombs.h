#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace testing_support {

// The bytes of `text`, as the decoders take them; valid while `text` lives.
inline std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Pictures that misbehave, made in the test (nothing big is committed).

// A whole, valid PNG of `width` x `height` grey pixels, all zero: a few
// hundred KB that decode to width x height x 4 bytes.
std::string zeroPng(std::uint32_t width, std::uint32_t height);
// A PNG signature and IHDR claiming `width` x `height`, then a tiny IDAT and
// IEND: the header is sound, the pixels are not there.
std::string pngHeaderClaiming(std::uint32_t width, std::uint32_t height);
// A small real JPEG whose frame header is rewritten to claim `width` x
// `height` (each at most 65535); about 300 bytes.
std::string jpegHeaderClaiming(std::uint16_t width, std::uint16_t height);
// A JPEG of quality 95, baseline unless asked otherwise; `fillRow(y, row)`
// writes row y as RGB bytes.
std::string encodeJpeg(int width, int height, const std::function<void(int, unsigned char*)>& fillRow,
                       bool progressive = false);
// A real JPEG of `width` x `height` in one colour (0xRRGGBB), baseline, quality 95.
std::string solidJpeg(int width, int height, std::uint32_t rgb);
// The payload of an Exif APP1 segment whose first directory records the
// picture's `orientation` (written as given), in either TIFF byte order.
std::string exifWithOrientation(int orientation, bool bigEndian = false);
// `jpeg` with an APP1 segment holding `payload` right after its SOI marker.
std::string withApp1(const std::string& jpeg, const std::string& payload);
// A progressive JPEG of `width` x `height` that holds nothing but `scans`
// scan headers of ten bytes each, none with any coded data: small, yet a
// decoder without a limit passes over every block of the picture per scan.
std::string progressiveScanBomb(std::uint16_t width, std::uint16_t height, int scans);
// A valid 1 x 1 PNG carrying `chunks` zTXt chunks before its pixels, each
// inflating to `inflatedBytes` of text (about a thousandth of that deflated).
std::string textChunkPng(int chunks, std::size_t inflatedBytes);

}  // namespace testing_support
