#pragma once

namespace platform::maps {

// Registers the map views that interface files may name ("MapView",
// "AnnotationMapView") with the class registry. Whoever loads a file that
// names them calls it first; calling it again changes nothing.
void registerInterfaceClasses();

}  // namespace platform::maps
