#pragma once

#include <string>

#include "platform/ui/Image.h"

namespace app {

// The image resource `name` as a marker icon: the app's images are drawn at
// twice their size in points, and a marker shows its icon at the icon's pixel
// size, so the marker gets a copy at half the pixels. Null when there is no
// such image. Copies are kept per resource folder and name. Main thread only.
platform::ImageRef markerIcon(const std::string& name);

}  // namespace app
