#pragma once

namespace ar {

// Registers the AR view's classes that interface files may name
// ("DebugMapViewController"), and the map views their files name, with the
// platform's class registry. The program calls it before it loads its first
// interface file; calling it again changes nothing.
void registerInterfaceClasses();

}  // namespace ar
