/*
 * Keeps a single process-wide Screen, made on first use and shared.
 */
#include "platform/ui/Screen.h"

namespace platform {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

}  // namespace platform
