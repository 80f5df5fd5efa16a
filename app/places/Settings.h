#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {
class ResourceBundle;
}

namespace app {

// The program's settings, read from a JSON file:
//   {"placesAPIKey": "<39 letters, digits, - or _>",
//    "placesServiceOrigin": "https://host[:port]",
//    "mapTileTemplate": "https://host[:port]/tiles/{z}/{x}/{y}.png",   (optional)
//    "mapTileAttribution": "text shown with the map",                  (optional)
//    "routeServiceOrigin": "https://host[:port]"}                      (optional)
// The optional ones default to the local stand-in service. Plain http is
// taken only for this machine's own addresses. Any other key is an error.
// Error texts name the file and the problem and never show the key.
struct Settings {
  static constexpr const char* kErrorDomain = "Settings";
  static constexpr const char* kResourceName = "settings";
  // The local stand-in service of the committed settings.
  static constexpr const char* kDefaultOrigin = "http://127.0.0.1:8765";
  static constexpr const char* kDefaultTileTemplate = "http://127.0.0.1:8765/tiles/{z}/{x}/{y}.png";
  static constexpr const char* kDefaultTileAttribution = "Map: local stand-in";
  static constexpr std::size_t kKeyLength = 39;

  std::string placesAPIKey;
  std::string placesServiceOrigin = kDefaultOrigin;    // scheme, host and port; no trailing slash
  std::string mapTileTemplate = kDefaultTileTemplate;  // {z}, {x} and {y} stand for a tile's zoom and numbers
  std::string mapTileAttribution = kDefaultTileAttribution;
  std::string routeServiceOrigin = kDefaultOrigin;  // scheme, host and port; no trailing slash

  // Base of the places requests: the origin followed by "/maps/api/place/".
  std::string apiURL() const;
  // Start of every photo URL; the photo reference follows it.
  std::string photoBaseURL() const;

  static platform::Result<Settings> load(const std::filesystem::path& file);
  // "settings.json" of the bundle.
  static platform::Result<Settings> loadFromBundle(const platform::ResourceBundle& bundle);

  // Exactly 39 characters, each a letter, a digit, "-" or "_".
  static bool isWellFormedKey(std::string_view key);
};

}  // namespace app
