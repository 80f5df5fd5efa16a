/*
 * Runs the program's life cycle on one shared instance. launch resets state, sizes the main
 * screen, builds the window and a root screen (from a factory or the main interface file), then
 * leads the delegate and observers into the active state. enterBackground and enterForeground step
 * through the states, calling the delegate before posting each notification. rotate swaps the
 * screen's width and height when the turn changes between portrait and landscape, resizes the
 * window and drives a transition coordinator. The coordinator's completion runs at once, or after
 * the transition's duration.
 */
#include "platform/ui/Application.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform {

Application& Application::shared() {
  // A function-local static, built on first use and shared for the rest of the program.
  static Application application;
  return application;
}

std::optional<Error> Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options,
                                         Configuration configuration) {
  // Clears any earlier run, so every launch starts inactive, in portrait, with no window or
  // delegate.
  reset();
  delegate_ = std::move(delegate);
  Screen::main().setBounds({{0.0, 0.0}, configuration.screenSize});
  Screen::main().setScale(configuration.screenScale);
  window_ = Object::make<Window>(Screen::main().bounds());
  window_->setBackgroundColor(Color::blackColor());

  std::shared_ptr<ViewController> root;
  if (configuration.rootViewController) {
    root = configuration.rootViewController();
  } else if (!configuration.mainInterfaceFile.empty()) {
    auto storyboard = Storyboard::load(configuration.mainInterfaceFile);
    // A load error returns before the window gets a root or the delegate is told; the window made
    // above stays as keyWindow.
    if (!storyboard) return storyboard.error();
    auto first = storyboard.value()->instantiateInitialViewController();
    if (!first) return first.error();
    root = first.value();
  }
  // With neither a factory nor a file, root stays null and is passed on as it is.
  window_->setRootViewController(root);
  if (delegate_) delegate_->applicationDidFinishLaunchingWithOptions(*this, options);
  window_->makeKeyAndVisible();
  // The state becomes active only after the window is shown; then the delegate is told, then
  // observers.
  state_ = ApplicationState::active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  post(kDidBecomeActiveNotification);
  return std::nullopt;
}

void Application::reset() {
  delegate_.reset();
  window_.reset();
  state_ = ApplicationState::inactive;
  orientation_ = InterfaceOrientation::portrait;
}

void Application::post(const char* name) {
  NotificationCenter::defaultCenter().post(name, this);
}

void Application::enterBackground() {
  // A repeat call does nothing, so observers get each pair of notifications once per move.
  if (state_ == ApplicationState::background) return;
  if (delegate_) delegate_->applicationWillResignActive(*this);
  post(kWillResignActiveNotification);
  // The state changes between the two steps: will-resign handlers still see the old state, and
  // did-enter handlers see background.
  state_ = ApplicationState::background;
  if (delegate_) delegate_->applicationDidEnterBackground(*this);
  post(kDidEnterBackgroundNotification);
}

void Application::enterForeground() {
  // Works only from the background; called while active or inactive it does nothing.
  if (state_ != ApplicationState::background) return;
  // Passes through inactive, so will-enter-foreground handlers see inactive and did-become-active
  // handlers see active.
  state_ = ApplicationState::inactive;
  if (delegate_) delegate_->applicationWillEnterForeground(*this);
  post(kWillEnterForegroundNotification);
  state_ = ApplicationState::active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  post(kDidBecomeActiveNotification);
}

// Only the delegate is told; no notification is posted and the state is unchanged.
void Application::terminate() {
  if (delegate_) delegate_->applicationWillTerminate(*this);
}

bool Application::rotate(InterfaceOrientation orientation, bool animated) {
  // Refuses when there is no window or the orientation is already in use.
  if (!window_ || orientation == orientation_) return false;
  auto top = window_->rootViewController();
  if (!top) return false;
  while (auto presented = top->presentedViewController()) top = presented;
  if (!top->shouldAutorotate() ||
      !InterfaceOrientationMask::contains(top->supportedInterfaceOrientations(), orientation)) {
    return false;
  }
  Rect bounds = Screen::main().bounds();
  Size size = bounds.size;
  // Width and height swap only across the portrait/landscape divide: a 375×667 portrait screen
  // turned to landscape becomes 667×375, while a turn within the same family keeps the size.
  if (isLandscape(orientation) != isLandscape(orientation_)) size = {size.height, size.width};
  orientation_ = orientation;
  Screen::main().setBounds({{0.0, 0.0}, size});

  // A turn without animation gets zero duration.
  auto coordinator =
      std::make_shared<TransitionCoordinator>(animated, animated ? ViewController::kTransitionDuration : 0.0);
  // The root hears of the new size before the window is resized; the alongside steps and layout
  // follow.
  window_->rootViewController()->viewWillTransitionToSize(size, *coordinator);
  window_->setFrame({{0.0, 0.0}, size});
  coordinator->runAlongside();
  window_->layoutIfNeeded();
  // When animated, the completion runs on the main loop after the duration, and the posted task
  // keeps the coordinator alive until then.
  if (animated) {
    RunLoop::main().postAfter(coordinator->transitionDuration(), [coordinator] { coordinator->runCompletion(); });
  } else {
    coordinator->runCompletion();
  }
  return true;
}

Rect Application::mainScreenBounds() const {
  return Screen::main().bounds();
}

}  // namespace platform
