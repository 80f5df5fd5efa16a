/*
 * Adds the two map view classes to the shared class registry under the names that interface files
 * use for them.
 */
#include "platform/maps/InterfaceClasses.h"

#include "platform/maps/AnnotationMapView.h"
#include "platform/maps/MapView.h"
#include "platform/ui/ClassRegistry.h"

namespace platform::maps {

void registerInterfaceClasses() {
  auto& registry = ClassRegistry::shared();
  registry.add<MapView>("MapView");
  registry.add<AnnotationMapView>("AnnotationMapView");
}

}  // namespace platform::maps
