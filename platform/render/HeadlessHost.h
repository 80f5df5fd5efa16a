#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Touch.h"

namespace platform {

class ManualClock;

// Runs the application on the main run loop without a window: on a manual
// clock (time moves only through advance) or on the real clock. Tests and
// demos drive it with touches and ask for snapshots of the screen.
class HeadlessHost {
 public:
  struct Options {
    Size screenSize{375.0, 667.0};
    double scale = 2.0;
    bool realClock = false;
  };

  explicit HeadlessHost(Options options);
  HeadlessHost() : HeadlessHost(Options{}) {}
  ~HeadlessHost();

  std::optional<Error> launch(std::shared_ptr<ApplicationDelegate> delegate, Application::Configuration configuration,
                              const LaunchOptions& options = {});
  Application& application() { return Application::shared(); }

  // Runs the loop for `seconds`: advancing the manual clock, or waiting on the real one.
  void advance(double seconds);
  void touch(TouchPhase phase, Point location);
  // A press and release at one point, 0.1 s apart.
  void tap(Point location);

  // The key window, laid out, `scale` pixels per point, on black.
  ImageRef snapshot();
  std::optional<Error> writeSnapshot(const std::filesystem::path& path);

 private:
  Options options_;
  std::shared_ptr<ManualClock> manualClock_;
};

}  // namespace platform
