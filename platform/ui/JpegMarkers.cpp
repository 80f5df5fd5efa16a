#include "platform/ui/JpegMarkers.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

// Markers that stand alone, without a length: TEM, RST0 to RST7, SOI, EOI.
bool standsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

// Reads TIFF's 16- and 32-bit numbers in the byte order its header names.
struct TiffReader {
  std::span<const std::uint8_t> bytes;
  bool bigEndian;

  bool has(std::size_t at, std::size_t length) const { return at <= bytes.size() && length <= bytes.size() - at; }
  unsigned u16(std::size_t at) const {
    return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : (bytes[at + 1] << 8) | bytes[at];
  }
  std::uint32_t u32(std::size_t at) const {
    const std::uint32_t high = u16(at + (bigEndian ? 0 : 2));
    const std::uint32_t low = u16(at + (bigEndian ? 2 : 0));
    return (high << 16) | low;
  }
};

}  // namespace

int countJpegScans(std::span<const std::uint8_t> bytes, int limit) {
  int scans = 0;
  std::size_t at = 2;  // after SOI
  while (at + 1 < bytes.size() && scans <= limit) {
    if (bytes[at] != 0xFF) {
      // Coded data, or stray bytes between segments: on to the next 0xFF.
      const void* next = std::memchr(bytes.data() + at, 0xFF, bytes.size() - at);
      if (next == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - bytes.data());
      continue;
    }
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0x00 || standsAlone(marker)) {  // a stuffed byte, a restart marker or SOI in coded data
      if (marker == kEndOfImage) break;
      at += 2;
      continue;
    }
    if (at + 3 >= bytes.size()) break;
    const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
    if (length < 2) break;
    if (marker == kStartOfScan) ++scans;
    // The coded data after a scan header is walked from 0xFF to 0xFF above.
    at += 2 + length;
  }
  return scans;
}

int jpegOrientation(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kApp1 = 0xE1;
  std::size_t at = 2;  // after SOI
  while (at + 1 < bytes.size() && bytes[at] == 0xFF) {
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (standsAlone(marker)) {
      if (marker == kEndOfImage) break;
      at += 2;
      continue;
    }
    if (marker == kStartOfScan || at + 3 >= bytes.size()) break;
    const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
    if (length < 2) break;
    if (marker == kApp1) {
      const std::size_t end = std::min(bytes.size(), at + 2 + length);
      const int orientation = exifOrientation(bytes.subspan(at + 4, end - (at + 4)));
      if (orientation != 1) return orientation;
    }
    at += 2 + length;
  }
  return 1;
}

int exifOrientation(std::span<const std::uint8_t> payload) {
  static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  if (payload.size() < sizeof kExif || std::memcmp(payload.data(), kExif, sizeof kExif) != 0) return 1;
  const auto tiff = payload.subspan(sizeof kExif);
  if (tiff.size() < 8) return 1;
  TiffReader reader{tiff, false};
  if (tiff[0] == 'M' && tiff[1] == 'M') {
    reader.bigEndian = true;
  } else if (tiff[0] != 'I' || tiff[1] != 'I') {
    return 1;
  }
  if (reader.u16(2) != 42) return 1;
  // The first directory, IFD0, describes the main picture.
  const std::uint32_t directory = reader.u32(4);
  if (!reader.has(directory, 2)) return 1;
  const unsigned entries = reader.u16(directory);
  constexpr unsigned kOrientationTag = 0x0112;
  constexpr unsigned kShortType = 3;
  for (unsigned i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + static_cast<std::size_t>(i) * 12;
    if (!reader.has(entry, 12)) return 1;
    if (reader.u16(entry) != kOrientationTag) continue;
    if (reader.u16(entry + 2) != kShortType || reader.u32(entry + 4) < 1) return 1;
    const unsigned value = reader.u16(entry + 8);  // a short stands in the entry itself
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace platform
