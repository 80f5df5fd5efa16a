#include "platform/maps/TileCacheFolder.h"

#include <cstdlib>

namespace platform {

namespace {

std::optional<std::filesystem::path> absoluteFolder(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::nullopt;
  std::filesystem::path folder(text);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> tileCacheFolder(const char* xdgCacheHome, const char* home) {
  if (const auto cache = absoluteFolder(xdgCacheHome)) return *cache / "placefinder" / "tiles";
  if (const auto folder = absoluteFolder(home)) return *folder / ".cache" / "placefinder" / "tiles";
  return std::nullopt;
}

std::optional<std::filesystem::path> defaultTileCacheFolder() {
  return tileCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

}  // namespace platform
