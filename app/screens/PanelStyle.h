#pragma once

#include "app/screens/PanelColor.h"

namespace platform {
class View;
}

namespace app {

// The star-rating views' display setting on the panels: the exact fraction of a star.
inline constexpr int kRatingDisplayMode = 2;

// Gives `panel`'s layer the panel colour and corner radius.
void stylePanel(platform::View& panel);

}  // namespace app
