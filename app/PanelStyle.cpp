/*
 * Gives the panels their shared colour and corner radius, and formats distances for them.
 */
#include "app/PanelStyle.h"

#include <cstdio>

#include "platform/ui/View.h"

namespace app {

platform::Color panelColor() {
  return {62.0 / 255.0, 92.0 / 255.0, 111.0 / 255.0, 0.9};
}

void stylePanel(platform::View& panel) {
  panel.layer()->setBackgroundColor(panelColor());
  panel.layer()->setCornerRadius(kPanelCornerRadius);
}

std::string distanceText(double metres) {
  char text[64];
  // For example, 1500 metres gives "1.50 km".
  std::snprintf(text, sizeof text, "%.2f km", metres / 1000.0);
  return text;
}

}  // namespace app
