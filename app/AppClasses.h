#pragma once

namespace app {

// Registers the app's classes that interface files name, so that "Main" and
// the view files can build them. Idempotent; hosts call it before launch.
void registerAppClasses();

}  // namespace app
