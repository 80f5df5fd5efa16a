#pragma once

namespace platform::widgets {

// Registers the widgets that interface files may name ("StarRatingView")
// with the class registry. Whoever loads a file that names them calls it
// first; calling it again changes nothing.
void registerInterfaceClasses();

}  // namespace platform::widgets
