#pragma once

namespace app {

// Registers every class the app's interface files name with the platform's
// class registry: the app's own, and those of the layers below that its files
// use (maps, widgets, the AR view). Runs before the first file is loaded; a
// second call changes nothing.
void registerAppClasses();

}  // namespace app
