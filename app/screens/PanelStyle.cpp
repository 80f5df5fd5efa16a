/*
 * Applies the shared panel colour and corner radius to a view's layer.
 */
#include "app/screens/PanelStyle.h"

#include "platform/ui/View.h"

namespace app {

void stylePanel(platform::View& panel) {
  panel.layer()->setBackgroundColor(panelColor());
  panel.layer()->setCornerRadius(kPanelCornerRadius);
}

}  // namespace app
