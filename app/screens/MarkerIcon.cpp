/*
 * Makes half-size marker icons from image resources and caches them by resource folder and image
 * name.
 */
#include "app/screens/MarkerIcon.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/core/ResourceBundle.h"

namespace app {

platform::ImageRef markerIcon(const std::string& name) {
  static std::map<std::pair<std::filesystem::path, std::string>, platform::ImageRef> icons;
  const auto key = std::make_pair(platform::ResourceBundle::main().root(), name);
  const auto found = icons.find(key);
  if (found != icons.end()) return found->second;
  platform::ImageRef icon;
  if (const auto image = platform::Image::named(name)) {
    // Each side is halved but kept at least one pixel: a 3 by 1 image gives a 1 by 1 icon.
    icon = image->scaledTo(std::max(1, image->pixelWidth() / 2), std::max(1, image->pixelHeight() / 2));
  }
  // A missing image is cached as null as well, so it is not looked up again.
  icons.emplace(key, icon);
  return icon;
}

}  // namespace app
