/*
 * Chooses the base folder for cached tiles from two environment values, and names each source's
 * subfolder with a sanitised host plus a short SHA-256 of the template text. absoluteFolder
 * rejects null, empty and relative values alike, so each of them falls through to the next choice.
 */
#include "platform/maps/TileCacheFolder.h"

#include <openssl/sha.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/maps/TileUrlTemplate.h"

namespace platform {

namespace {

constexpr std::size_t kMaximumHostCharacters = 64;
constexpr std::size_t kHashBytes = 8;  // 16 hexadecimal digits

std::optional<std::filesystem::path> absoluteFolder(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::nullopt;
  std::filesystem::path folder(text);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

std::string readableHost(const std::string& host) {
  std::string name;
  // The host is cut to 64 characters before it is sanitised, so "tile@host" becomes "tile_host"
  // and no name grows past the limit.
  for (const char c : host.substr(0, kMaximumHostCharacters)) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '-';
    name += safe ? c : '_';
  }
  return name;
}

std::string shortHash(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < kHashBytes; ++i) {
    // Each digest byte gives two digits, high nibble first: byte 0xa3 gives "a3". Eight bytes give
    // 16 digits.
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace

std::optional<std::filesystem::path> tileCacheFolder(const char* xdgCacheHome, const char* home) {
  // An XDG_CACHE_HOME of "relative/dir" is ignored here, and HOME is tried next.
  if (const auto cache = absoluteFolder(xdgCacheHome)) return *cache / "placefinder" / "tiles";
  if (const auto folder = absoluteFolder(home)) return *folder / ".cache" / "placefinder" / "tiles";
  return std::nullopt;
}

std::optional<std::filesystem::path> defaultTileCacheFolder() {
  return tileCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

std::filesystem::path tileSourceFolder(const std::filesystem::path& base, const TileUrlTemplate& urlTemplate,
                                       std::string_view text) {
  return base / (readableHost(urlTemplate.host()) + "-" + shortHash(text));
}

}  // namespace platform
