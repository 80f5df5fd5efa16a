/*
 * Loads the marker info window from its view file, registers its outlets and the direction
 * button's action by the names that file uses, and passes a press of that button on to the
 * delegate with the stored position.
 */
#include "app/screens/MarkerCustomInfo.h"

#include "platform/ui/ActionTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletTable.h"
#include "platform/widgets/StarRatingView.h"

namespace app {

std::shared_ptr<MarkerCustomInfo> MarkerCustomInfo::loadView() {
  auto objects = platform::InterfaceFile::load(kViewFile, shared_from_this());
  // A failed load and a file with no objects both give null; the cast gives null when the first
  // object is of some other type.
  if (!objects || objects.value().empty()) return nullptr;
  return std::dynamic_pointer_cast<MarkerCustomInfo>(objects.value().front());
}

void MarkerCustomInfo::pressDirection(platform::Object*) {
  auto receiver = delegate.lock();
  if (!receiver || !position) return;
  receiver->didTouchMapAtPosition(*position);
}

void MarkerCustomInfo::outlets(platform::OutletTable& table) {
  View::outlets(table);
  table.add("lblTitle", lblTitle);
  table.add("lblDistance", lblDistance);
  table.add("lblClose", lblClose);
  table.add("imagePlace", imagePlace);
  table.add("ratingView", ratingView);
}

void MarkerCustomInfo::actions(platform::ActionTable& table) {
  View::actions(table);
  table.add("pressDirection", &MarkerCustomInfo::pressDirection);
}

}  // namespace app
