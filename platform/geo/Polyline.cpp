/*
 * Encodes coordinates as polyline text and reads it back. Each coordinate is scaled to whole
 * hundred-thousandths of a degree and stored as its difference from the previous point. The sign
 * is folded into the lowest bit, and the value is split into five-bit chunks written as printable
 * characters. decode mirrors encode: it adds up the differences and stops at the first malformed
 * or out-of-range part with an error.
 */
#include "platform/geo/Polyline.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace platform::polyline {

namespace {

constexpr double kScale = 1e5;

void appendValue(std::string& out, std::int64_t value) {
  // Shifting left and inverting negatives puts the sign in the lowest bit: -1 becomes 1, 1 becomes
  // 2, and 0 stays 0.
  std::uint64_t bits = static_cast<std::uint64_t>(value) << 1;
  if (value < 0) bits = ~bits;
  // Every chunk but the last carries the 0x20 continuation bit, and adding 63 keeps each character
  // printable.
  while (bits >= 0x20) {
    out += static_cast<char>((0x20 | (bits & 0x1f)) + 63);
    bits >>= 5;
  }
  out += static_cast<char>(bits + 63);
}

std::int64_t scaled(double degrees) {
  // Rounds to the nearest integer instead of truncating, so a value a hair below a step is not
  // shifted down by one.
  return static_cast<std::int64_t>(std::llround(degrees * kScale));
}

Error decodeError(std::string text, std::size_t position) {
  return Error{kErrorDomain, 1, {{Error::kDescriptionKey, text + " at offset " + std::to_string(position)}}};
}

// Reads one value at `pos`; nullopt when the text is malformed there.
std::optional<std::int64_t> readValue(std::string_view text, std::size_t& pos, std::optional<Error>& error) {
  std::uint64_t result = 0;
  int shift = 0;
  for (;;) {
    if (pos >= text.size()) {
      error = decodeError("truncated polyline", pos);
      return std::nullopt;
    }
    const int chunk = static_cast<unsigned char>(text[pos]) - 63;
    if (chunk < 0 || chunk > 0x3f) {
      error = decodeError("invalid polyline character", pos);
      return std::nullopt;
    }
    ++pos;
    // At most seven chunks are taken (shifts 0 through 30), keeping the result within 35 bits; an
    // eighth is refused, reported at the offset just past it.
    if (shift > 30) {
      error = decodeError("polyline value too large", pos);
      return std::nullopt;
    }
    result |= static_cast<std::uint64_t>(chunk & 0x1f) << shift;
    shift += 5;
    if ((chunk & 0x20) == 0) break;
  }
  // Undoes the sign folding: odd results are negative, so 1 gives -1 and 2 gives 1.
  const auto magnitude = static_cast<std::int64_t>(result >> 1);
  return (result & 1) != 0 ? ~magnitude : magnitude;
}

}  // namespace

std::string encode(const std::vector<Coordinate>& coordinates) {
  std::string out;
  std::int64_t lastLat = 0;
  std::int64_t lastLng = 0;
  for (const auto& c : coordinates) {
    const std::int64_t lat = scaled(c.latitude);
    const std::int64_t lng = scaled(c.longitude);
    appendValue(out, lat - lastLat);
    appendValue(out, lng - lastLng);
    lastLat = lat;
    lastLng = lng;
  }
  return out;
}

Result<std::vector<Coordinate>> decode(std::string_view text) {
  std::vector<Coordinate> coordinates;
  std::optional<Error> error;
  std::size_t pos = 0;
  std::int64_t lat = 0;
  std::int64_t lng = 0;
  while (pos < text.size()) {
    const auto dLat = readValue(text, pos, error);
    if (!dLat) return *error;
    // A latitude with nothing after it gets its own error instead of being reported as truncation.
    if (pos >= text.size()) return decodeError("polyline ends after a latitude", pos);
    const auto dLng = readValue(text, pos, error);
    if (!dLng) return *error;
    lat += *dLat;
    lng += *dLng;
    // The running sums stay integers, so long runs of differences add no floating-point drift.
    const Coordinate c{static_cast<double>(lat) / kScale, static_cast<double>(lng) / kScale};
    if (!c.isValid()) return decodeError("polyline point out of range", pos);
    coordinates.push_back(c);
  }
  return coordinates;
}

}  // namespace platform::polyline
