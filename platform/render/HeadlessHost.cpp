/*
 * Drives the shared Application on the main run loop without any display. The constructor puts a
 * manual or a system clock on the loop, and launch fills in the screen size and scale from the
 * options. touch, tap and advance feed input and time, and touch drains the loop after each event
 * so its effects land before the caller goes on. Snapshots render the key window through Snapshot
 * at the options' scale. The destructor terminates and resets the application and leaves the loop
 * on a fresh manual clock, so a later host starts from a clean state.
 */
#include "platform/render/HeadlessHost.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Window.h"

namespace platform {

HeadlessHost::HeadlessHost(Options options) : options_(options) {
  if (options_.realClock) {
    RunLoop::main().reset(std::make_shared<SystemClock>());
  } else {
    // Kept so that advance can tell the manual case from the real one; a null pointer means the
    // real clock.
    manualClock_ = std::make_shared<ManualClock>();
    RunLoop::main().reset(manualClock_);
  }
}

HeadlessHost::~HeadlessHost() {
  Application::shared().terminate();
  Application::shared().reset();
  RunLoop::main().reset(std::make_shared<ManualClock>());
}

std::optional<Error> HeadlessHost::launch(std::shared_ptr<ApplicationDelegate> delegate,
                                          Application::Configuration configuration, const LaunchOptions& options) {
  configuration.screenSize = options_.screenSize;
  configuration.screenScale = options_.scale;
  auto error = Application::shared().launch(std::move(delegate), options, std::move(configuration));
  // Draining here delivers the work that launching queued, so the first touch or snapshot sees the
  // launched screen.
  RunLoop::main().drain();
  return error;
}

void HeadlessHost::advance(double seconds) {
  auto& loop = RunLoop::main();
  if (manualClock_) {
    loop.advance(seconds);
    return;
  }
  // With the real clock the loop runs in slices bounded by the time left, re-reading the clock
  // each pass; advance(0.5) at t = 10 runs slices until monotonic() reaches 10.5.
  double until = loop.clock().monotonic() + seconds;
  for (double now = loop.clock().monotonic(); now < until; now = loop.clock().monotonic()) loop.runOnce(until - now);
}

void HeadlessHost::touch(TouchPhase phase, Point location) {
  auto window = Application::shared().keyWindow();
  if (!window) return;
  window->sendTouch(phase, location, RunLoop::main().clock().monotonic());
  RunLoop::main().drain();
}

void HeadlessHost::tap(Point location) {
  touch(TouchPhase::began, location);
  advance(0.1);
  touch(TouchPhase::ended, location);
}

ImageRef HeadlessHost::snapshot() {
  auto window = Application::shared().keyWindow();
  if (!window) return nullptr;
  return Snapshot::render(*window, options_.scale);
}

std::optional<Error> HeadlessHost::writeSnapshot(const std::filesystem::path& path) {
  auto image = snapshot();
  if (!image) {
    Error error{"Snapshot", 1, {}};
    error.userInfo[Error::kDescriptionKey] = "no window to take a snapshot of";
    return error;
  }
  return Snapshot::writePng(*image, path);
}

}  // namespace platform
