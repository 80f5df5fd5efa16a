/*
 * Loads the AR place label from its view file, passes a finished touch to the delegate, and binds
 * its four outlets after the base class's own.
 */
#include "app/screens/AnnotationView.h"

#include "app/screens/ViewFile.h"
#include "platform/ui/OutletTable.h"

namespace app {

std::shared_ptr<AnnotationView> AnnotationView::loadView() {
  return loadViewFile<AnnotationView>("AnnotationView", shared_from_this(), "AnnotationView");
}

void AnnotationView::touchesEnded(const platform::TouchSet&, const platform::Event*) {
  // When the delegate is already gone, the touch is dropped and nothing else happens.
  if (auto target = delegate.lock()) target->didTouch(*this);
}

void AnnotationView::outlets(platform::OutletTable& table) {
  ARAnnotationView::outlets(table);
  table.add("lblTitle", lblTitle);
  table.add("lblDistance", lblDistance);
  table.add("imagePlace", imagePlace);
  table.add("ratingView", ratingView);
}

}  // namespace app
