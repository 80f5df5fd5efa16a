#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Work a JPEG decode may do. A progressive JPEG may hold any number of
// scans, and the decoder passes over every block of the picture once per
// scan, even for a scan of ten bytes that codes nothing: scans, not bytes,
// set the cost. Real progressive pictures hold about ten scans.
inline constexpr int kMaximumJpegScans = 100;
// Blocks of 8 x 8 samples all scans together may visit: 32 passes over a
// picture at the default pixel budget with three full-size components.
inline constexpr std::uint64_t kMaximumJpegBlockVisits = 32ull * 3ull * (4096ull * 4096ull / 64ull);

// The number of scans (start-of-scan markers) the JPEG in `bytes` holds,
// found by walking its markers and skipping the coded data; counting stops
// once it passes `limit`. Costs one pass over the bytes, never more.
int countJpegScans(std::span<const std::uint8_t> bytes, int limit);

// The orientation the JPEG in `bytes` records for its picture: that of the
// first Exif APP1 segment before the first scan whose orientation is not 1,
// else 1. The segments are read where they lie, nothing is copied, and the
// walk stops at the first scan: one pass over the header's segments.
int jpegOrientation(std::span<const std::uint8_t> bytes);

// The orientation an Exif APP1 segment's payload (the bytes after the
// marker's length) records for the picture, 1 to 8 as the TIFF Orientation
// tag counts them; 1 (as stored) when the payload is no Exif data, holds no
// such tag, or points outside itself.
int exifOrientation(std::span<const std::uint8_t> app1Payload);

}  // namespace platform
