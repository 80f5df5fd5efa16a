/*
 * Runs a stack of child controllers under a bar view holding a title label and a back button. Push
 * and pop change stack_ at once, install the new top's view below the bar and refresh the bar; a
 * scheduled end step then removes the old view, releases a popped controller and ends appearance
 * calls. Each push, pop or replace first settles pushPopEnd_, so an earlier end step runs before
 * the stack changes again. Until the view is loaded, only the stack and parents change; loadView
 * installs whatever is on top.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <utility>

#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform {

void NavigationController::didConstruct() {
  ViewController::didConstruct();
  // The root waits until here because setViewControllers needs shared_from_this, which
  // construction does not yet allow.
  if (pendingRoot_) setViewControllers({std::exchange(pendingRoot_, nullptr)});
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::visibleChildren() const {
  if (stack_.empty()) return {};
  return {stack_.back()};
}

void NavigationController::loadView() {
  Rect screen = Screen::main().bounds();
  auto container = Object::make<View>(screen);
  container->setBackgroundColor(Color::whiteColor());
  bar_ = Object::make<View>(Rect{0.0, 0.0, screen.width(), kBarHeight});
  bar_->setBackgroundColor(Color{0.97, 0.97, 0.97, 1.0});
  bar_->setAutoresizingMask(Autoresizing::flexibleWidth);
  titleLabel_ = Object::make<Label>(Rect{80.0, 0.0, screen.width() - 160.0, kBarHeight});
  titleLabel_->setFont(Font::boldSystemFont(17.0));
  titleLabel_->setTextAlignment(TextAlignment::center);
  titleLabel_->setAutoresizingMask(Autoresizing::flexibleWidth);
  backButton_ = Object::make<Button>(ButtonType::system, Rect{0.0, 0.0, 80.0, kBarHeight});
  backButton_->setTitle("< Back");
  std::weak_ptr<NavigationController> weak = weakAs<NavigationController>();
  backButton_->addAction(
      [weak](Control&) {
        if (auto self = weak.lock()) self->popViewController(true);
      },
      ControlEvent::touchUpInside);
  bar_->addSubview(titleLabel_);
  bar_->addSubview(backButton_);
  container->addSubview(bar_);
  setView(container);
  // Controllers pushed before the view loaded get their view here.
  if (auto top = topViewController()) install(top);
  refreshNavigationBar();
}

Rect NavigationController::contentFrame() const {
  Rect bounds = viewIfLoaded()->bounds();
  return {0.0, kBarHeight, bounds.width(), std::max(0.0, bounds.height() - kBarHeight)};
}

void NavigationController::install(const std::shared_ptr<ViewController>& controller) {
  auto content = controller->view();
  content->setFrame(contentFrame());
  content->setAutoresizingMask(Autoresizing::flexibleWidth | Autoresizing::flexibleHeight);
  // Placed below the bar so the bar stays on top of the content.
  viewIfLoaded()->insertSubviewBelow(content, bar_);
}

void NavigationController::refreshNavigationBar() {
  if (!bar_) return;
  auto top = topViewController();
  titleLabel_->setText(top ? top->title() : std::string());
  backButton_->setHidden(stack_.size() < 2);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
  // When settle() reports false, the call changes nothing.
  if (!pushPopEnd_.settle()) return;
  for (const auto& old : stack_) {
    if (old->isViewLoaded()) old->viewIfLoaded()->removeFromSuperview();
    old->setParent(nullptr);
  }
  stack_ = std::move(controllers);
  auto self = sharedAs<ViewController>();
  for (const auto& controller : stack_) controller->setParent(self);
  // Only the new top is installed; views of lower screens are loaded on demand by transition().
  if (isViewLoaded() && !stack_.empty()) install(stack_.back());
  refreshNavigationBar();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
  if (!controller || !pushPopEnd_.settle()) return;
  // A controller already on the stack is ignored, so it never appears twice.
  if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
  auto from = topViewController();
  controller->setParent(sharedAs<ViewController>());
  stack_.push_back(controller);
  transition(from, controller, animated, false);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  if (!pushPopEnd_.settle() || stack_.size() < 2) return nullptr;
  auto from = stack_.back();
  stack_.pop_back();
  transition(from, stack_.back(), animated, true);
  return from;
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated, bool popping) {
  // Without a view there is nothing to animate; a popped controller is released at once, a pushed
  // one waits for loadView.
  if (!isViewLoaded()) {
    if (popping) from->setParent(nullptr);
    return;
  }
  to->loadViewIfNeeded();
  // Appearance calls are paired only when the container is in a window; the end step repeats the
  // same test through onScreen.
  bool onScreen = viewIfLoaded()->window() != nullptr;
  if (onScreen && from) from->beginAppearanceTransition(false, animated);
  if (onScreen) to->beginAppearanceTransition(true, animated);
  install(to);
  refreshNavigationBar();
  to->viewIfLoaded()->layoutIfNeeded();
  // Every push and pop first finishes the one before, so when this runs
  // `from` is no longer shown; a popped screen is let go here. Meanwhile it
  // may have been put into another container, which settles only its own
  // transitions: what it has there is left alone.
  std::weak_ptr<ViewController> weakSelf = sharedAs<ViewController>();
  std::weak_ptr<View> container = viewIfLoaded();
  // The end step holds from and to strongly but this controller and its view weakly, so a pending
  // step keeps neither alive.
  pushPopEnd_.schedule(animated && onScreen, kTransitionDuration, [from, to, onScreen, popping, weakSelf, container] {
    // Only removed if still in this container's view.
    if (from && from->isViewLoaded() && from->viewIfLoaded()->superview() == container.lock())
      from->viewIfLoaded()->removeFromSuperview();
    // Released only if still this controller's child.
    if (popping && from->parentViewController() == weakSelf.lock()) from->setParent(nullptr);
    if (onScreen && from) from->endAppearanceTransition();
    if (onScreen) to->endAppearanceTransition();
  });
}

}  // namespace platform
