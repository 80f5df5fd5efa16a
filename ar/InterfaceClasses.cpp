#include "ar/InterfaceClasses.h"

#include "ar/DebugMapViewController.h"
#include "platform/maps/InterfaceClasses.h"
#include "platform/ui/ClassRegistry.h"

namespace ar {

void registerInterfaceClasses() {
  // The debug map's file names the annotation map.
  platform::maps::registerInterfaceClasses();
  platform::ClassRegistry::shared().add<DebugMapViewController>("DebugMapViewController");
}

}  // namespace ar
