#pragma once

namespace app {

// Registers the app's classes with the platform's class registry under the
// names the interface files use. Runs before the first file is loaded; a
// second call changes nothing.
void registerAppClasses();

}  // namespace app
