#pragma once

#include <string>

#include "platform/ui/Color.h"

namespace platform {
class View;
}

namespace app {

// The look shared by the panels over the map and the camera picture.
inline constexpr double kPanelCornerRadius = 4.0;  // points; the panel and its photo
// The star-rating views' display setting on the panels: the exact fraction of a star.
inline constexpr int kRatingDisplayMode = 2;

// Red 62, green 92, blue 111 at alpha 0.9.
platform::Color panelColor();
// Gives `panel`'s layer the panel colour and corner radius.
void stylePanel(platform::View& panel);

// `metres` in kilometres with two decimals: "1.23 km".
std::string distanceText(double metres);

}  // namespace app
