#include "platform/render/HostKeys.h"

#include "platform/render/WindowHost.h"
#include "platform/ui/Application.h"

namespace platform {

bool HostKeys::handle(const KeyEvent& event) {
  if (!event.down) return false;
  if (const auto action = DeviceControls::actionForKey(event.key)) {
    controls_.perform(*action);
    return true;
  }
  if (event.repeat) return false;
  if (event.key == "O") {
    rotateToNextOrientation();
    return true;
  }
  if (event.key == "B") {
    toggleBackground();
    return true;
  }
  return false;
}

void HostKeys::rotateToNextOrientation() {
  auto& application = Application::shared();
  int raw = static_cast<int>(application.statusBarOrientation());
  // The next of the four orientations that the top screen accepts.
  for (int tries = 0; tries < 3; ++tries) {
    raw = raw >= 1 && raw < 4 ? raw + 1 : 1;
    const auto next = static_cast<InterfaceOrientation>(raw);
    if (application.rotate(next)) {
      // Interface and device orientations share their raw values: a device
      // held landscape-left shows the interface landscape-right, both 3.
      controls_.setOrientation(static_cast<DeviceOrientation>(raw));
      return;
    }
  }
}

void HostKeys::toggleBackground() {
  auto& application = Application::shared();
  if (application.applicationState() == ApplicationState::background) {
    application.enterForeground();
  } else {
    application.enterBackground();
  }
}

}  // namespace platform
