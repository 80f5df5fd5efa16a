#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Error.h"
#include "platform/core/Result.h"
#include "platform/render/HostKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"

namespace platform {

class DisplayLink;

// A key press or release in the host window, by SDL key name ("Left", "B", "F1").
struct KeyEvent {
  std::string key;
  bool down = true;
  bool repeat = false;
};

// Shows the application's key window in a desktop window (SDL2), drawn every
// display frame on the real clock. Mouse press, drag and release are one
// finger's touches; the mouse wheel goes to the view under the pointer
// (Window::sendScrollWheel); keys go to the key handler; minimising the window sends
// the application to the background and restoring it brings it back; closing
// the window ends run().
// The window is the screen's size in points times the scale (2 on a display
// at least 1400 pixels high, else 1, unless given).
class WindowHost {
 public:
  struct Options {
    Size screenSize{375.0, 667.0};
    std::optional<double> scale;
    std::string title = "Place finder";
    bool hidden = false;  // no window on screen (tests)
  };

  // Fails when no display can be opened.
  static Result<std::shared_ptr<WindowHost>> create(Options options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  std::optional<Error> launch(std::shared_ptr<ApplicationDelegate> delegate, Application::Configuration configuration,
                              const LaunchOptions& options = {});
  void setKeyHandler(std::function<void(const KeyEvent&)> handler) { keyHandler_ = std::move(handler); }
  double scale() const { return scale_; }

  // Runs the main loop, drawing every frame, until the window is closed.
  void run();
  // Handles pending window events; false once the window has been closed.
  bool processEvents();
  // Lays out and draws the key window and shows it.
  void renderFrame();
  // What the window shows now, read back from the renderer.
  ImageRef screenshot();

  struct Impl;
  explicit WindowHost(std::unique_ptr<Impl> impl, double scale);

 private:
  std::unique_ptr<Impl> impl_;
  double scale_;
  std::function<void(const KeyEvent&)> keyHandler_;
  HostKeys hostKeys_;
  std::shared_ptr<DisplayLink> frameLink_;
  bool open_ = true;
  bool mouseDown_ = false;
};

}  // namespace platform
