#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Error.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"

namespace platform {

class ViewController;
class Window;

enum class ApplicationState { active = 0, inactive = 1, background = 2 };

// The running program: its key window with the root screen, its delegate, its
// state and interface orientation. Hosts drive it on the main run loop:
// launch, background and foreground, rotation, termination.
class Application {
 public:
  static constexpr const char* kWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
  static constexpr const char* kDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
  static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
  static constexpr const char* kWillResignActiveNotification = "ApplicationWillResignActiveNotification";

  struct Configuration {
    Size screenSize{375.0, 667.0};  // portrait, points
    double screenScale = 1.0;
    // The main interface file whose first screen becomes the root; ignored when `rootViewController` is set.
    std::string mainInterfaceFile;
    std::function<std::shared_ptr<ViewController>()> rootViewController;
  };

  static Application& shared();

  // Makes the screen and the window, builds the root screen, calls the
  // delegate's launch handler, shows the window and becomes active. An error
  // when the main interface file cannot give a first screen.
  std::optional<Error> launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options,
                              Configuration configuration);
  // Forgets window, delegate and state (tests and hosts between runs).
  void reset();

  std::shared_ptr<Window> keyWindow() const { return window_; }
  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
  ApplicationState applicationState() const { return state_; }

  // Moves to the background: will-resign-active, then did-enter-background
  // (delegate first, then the notification). Nothing when already there.
  void enterBackground();
  // Back from the background: will-enter-foreground, then did-become-active.
  void enterForeground();
  void terminate();

  InterfaceOrientation statusBarOrientation() const { return orientation_; }
  // Turns the interface when the top screen allows it (autorotation and its
  // supported orientations): the screen bounds and the window follow the new
  // size, the screens get the size transition; its completion steps run at
  // the end of the transition. False when refused.
  bool rotate(InterfaceOrientation orientation, bool animated = true);
  Rect mainScreenBounds() const;

 private:
  void post(const char* name);

  std::shared_ptr<ApplicationDelegate> delegate_;
  std::shared_ptr<Window> window_;
  ApplicationState state_ = ApplicationState::inactive;
  InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
};

}  // namespace platform
