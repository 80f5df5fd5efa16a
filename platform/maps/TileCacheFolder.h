#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

class TileUrlTemplate;

// Where tiles are cached: "$XDG_CACHE_HOME/placefinder/tiles", or
// "$HOME/.cache/placefinder/tiles" when XDG_CACHE_HOME is unset, empty or
// not an absolute path; absent when neither gives a folder.
std::optional<std::filesystem::path> tileCacheFolder(const char* xdgCacheHome, const char* home);
// The same, from this process's environment.
std::optional<std::filesystem::path> defaultTileCacheFolder();

// The folder of one tile source's tiles under `base`, so that a source never
// shows another server's tiles: "<host>-<hash>", the host of the template's
// URL for a reader (at most 64 characters; anything but a letter, a digit,
// "." and "-" written "_") and the first 16 hexadecimal digits of the
// SHA-256 of the whole template text `text`, so that templates on one host
// differ. Nothing of the path, the query or the user part, where a key may
// be, shows in the name.
std::filesystem::path tileSourceFolder(const std::filesystem::path& base, const TileUrlTemplate& urlTemplate,
                                       std::string_view text);

}  // namespace platform
