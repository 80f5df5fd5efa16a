#include "ar/InterfaceClasses.h"

#include "ar/DebugMapViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace ar {

void registerInterfaceClasses() {
  platform::ClassRegistry::shared().add<DebugMapViewController>("DebugMapViewController");
}

}  // namespace ar
