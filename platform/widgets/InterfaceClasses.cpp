/*
 * Registers StarRatingView with the shared class registry under that name, so interface files can
 * build it.
 */
#include "platform/widgets/InterfaceClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/widgets/StarRatingView.h"

namespace platform::widgets {

void registerInterfaceClasses() {
  ClassRegistry::shared().add<StarRatingView>("StarRatingView");
}

}  // namespace platform::widgets
