#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// Where tiles are cached: "$XDG_CACHE_HOME/placefinder/tiles", or
// "$HOME/.cache/placefinder/tiles" when XDG_CACHE_HOME is unset, empty or
// not an absolute path; absent when neither gives a folder.
std::optional<std::filesystem::path> tileCacheFolder(const char* xdgCacheHome, const char* home);
// The same, from this process's environment.
std::optional<std::filesystem::path> defaultTileCacheFolder();

}  // namespace platform
