/*
 * Loads the detail screen's info panel from its view file and registers its six outlets under the
 * names that file uses to connect them, after the base view's own.
 */
#include "app/screens/InfoView.h"

#include "app/screens/ViewFile.h"
#include "platform/ui/OutletTable.h"

namespace app {

std::shared_ptr<InfoView> InfoView::loadView() {
  return loadViewFile<InfoView>("InfoView", shared_from_this(), "InfoView");
}

void InfoView::outlets(platform::OutletTable& table) {
  View::outlets(table);
  table.add("lblTitle", lblTitle);
  table.add("lblAddress", lblAddress);
  table.add("lblPhoneNumber", lblPhoneNumber);
  table.add("lblWebsite", lblWebsite);
  table.add("lblOpen", lblOpen);
  table.add("imagePlace", imagePlace);
}

}  // namespace app
