/*
 * Implements a view controller's lazy view loading, title, modal presentation and appearance
 * callbacks. view() builds the view on first use, from a factory, from an interface file, or as a
 * plain screen-sized view, and then calls viewDidLoad. Presenting and dismissing always act
 * through the topmost parent controller. They place views in the window at once, then defer
 * removing the old view, clearing links and the did-callbacks to presentationEnd_. Appearance
 * calls recurse into the visible children, and an end acts only after a matching begin.
 */
#include "platform/ui/ViewController.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

ViewController::ViewController() = default;

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

ViewController::ViewController(Decoder& decoder) {
  if (auto title = decoder.decodeString("title")) title_ = *title;
}

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
  // When loadView yields no view, a plain view the size of the main screen is used. viewDidLoad
  // runs only on the call that created the view.
  if (!view_) {
    loadView();
    if (!view_) setView(Object::make<View>(Screen::main().bounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  if (view_ == view) return;
  // Clears the old view's back link so it no longer names this controller as owner or next
  // responder.
  if (view_) view_->controller_.reset();
  view_ = std::move(view);
  if (view_) view_->controller_ = weakAs<ViewController>();
}

void ViewController::loadView() {
  // A view factory takes precedence over a nib name. With neither, no view is set here.
  if (viewSource_) {
    setView(viewSource_(*this));
  } else if (!nibName_.empty()) {
    setView(Storyboard::loadViewFromFile(nibName_, *this));
  }
}

void ViewController::setTitle(std::string title) {
  // An unchanged title causes no navigation bar refresh.
  if (title == title_) return;
  title_ = std::move(title);
  if (auto navigation = navigationController()) navigation->refreshNavigationBar();
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // Starts at the parent, so a navigation controller never finds itself.
  for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(parent)) return navigation;
  }
  return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentationHost() {
  auto host = sharedAs<ViewController>();
  while (auto parent = host->parentViewController()) host = parent;
  return host;
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion) {
  if (!controller) return;
  auto host = presentationHost();
  // Settling first finishes any pending end of an earlier transition, as the note in dismiss
  // relies on. When it returns false, nothing is presented.
  if (!host->presentationEnd_.settle()) return;
  // A host presents one controller at a time, and a controller already presented elsewhere is
  // refused.
  if (host->presented_ || controller->presentingViewController()) return;
  auto fromView = host->view();
  auto window = fromView->window();
  // Without a window nothing happens, and `completion` is never called.
  if (!window) return;
  auto toView = controller->view();
  host->presented_ = controller;
  controller->presenting_ = host;
  // The presented view fills the window and follows its resizes.
  toView->setFrame(window->bounds());
  toView->setAutoresizingMask(Autoresizing::flexibleWidth | Autoresizing::flexibleHeight);
  // The host's will-disappear call comes before the presented controller's will-appear call.
  host->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  // Added frontmost, so it covers the host's view until the deferred step removes that view.
  window->addSubview(toView);
  toView->layoutIfNeeded();
  std::weak_ptr<View> shownIn = fromView->superview();
  host->presentationEnd_.schedule(
      animated, kTransitionDuration, [host, controller, fromView, shownIn, completion = std::move(completion)] {
        // Only from where it was shown: it may have moved on meanwhile.
        if (fromView->superview() == shownIn.lock()) fromView->removeFromSuperview();
        host->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion) completion();
      });
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
  auto host = presentationHost();
  if (!host->presentationEnd_.settle()) return;
  // When the host presents nothing, the call goes to whoever presented it, so dismissing a
  // presented controller closes that controller itself.
  if (!host->presented_) {
    if (auto presenting = host->presentingViewController()) presenting->dismiss(animated, std::move(completion));
    return;
  }
  auto target = host->presented_;
  // Anything the target itself presents is closed first, without animation.
  if (target->presented_) target->dismiss(false);
  auto fromView = target->view();
  auto toView = host->view();
  auto window = fromView->window();
  target->beginAppearanceTransition(false, animated);
  host->beginAppearanceTransition(true, animated);
  // Without a window no views are moved, but the deferred step still clears the links.
  if (window) {
    toView->setFrame(window->bounds());
    // The host's view goes just below the presented one, so it shows once that view is removed.
    window->insertSubviewBelow(toView, fromView);
    toView->layoutIfNeeded();
  }
  // The presented screen stays the presented one until the end, so a second
  // dismissal meanwhile finishes this one and then finds nothing to close.
  std::weak_ptr<View> shownIn = fromView->superview();
  host->presentationEnd_.schedule(animated, kTransitionDuration,
                                  [host, target, fromView, shownIn, completion = std::move(completion)] {
                                    // The dismissed screen may be shown elsewhere by now.
                                    if (fromView->superview() == shownIn.lock()) fromView->removeFromSuperview();
                                    host->presented_.reset();
                                    target->presenting_.reset();
                                    target->endAppearanceTransition();
                                    host->endAppearanceTransition();
                                    if (completion) completion();
                                  });
}

std::optional<Error> ViewController::performSegue(const std::string& identifier, Object* sender) {
  // Without an interface file this returns an error rather than attempting the segue.
  if (!storyboard_) {
    Error error{"InterfaceFile", 20, {}};
    error.userInfo[Error::kDescriptionKey] = "no segue '" + identifier + "': the screen has no interface file";
    return error;
  }
  return storyboard_->performSegue(*this, identifier, sender);
}

void ViewController::prepareForSegue(StoryboardSegue&, Object*) {}

void ViewController::viewWillTransitionToSize(Size size, TransitionCoordinator& coordinator) {
  // Forwards to the visible children first, then to the presented controller, which passes it on
  // down its own chain.
  for (const auto& child : visibleChildren()) child->viewWillTransitionToSize(size, coordinator);
  if (presented_) presented_->viewWillTransitionToSize(size, coordinator);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Direction and animation are recorded for the matching endAppearanceTransition. This
  // controller's callback runs before its children's.
  appearing_ = appearing;
  appearanceAnimated_ = animated;
  if (appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  for (const auto& child : visibleChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  // An end without a pending begin does nothing, so a repeated end is ignored.
  if (!appearing_) return;
  bool appearing = *appearing_;
  appearing_.reset();
  if (appearing) {
    viewDidAppear(appearanceAnimated_);
  } else {
    viewDidDisappear(appearanceAnimated_);
  }
  for (const auto& child : visibleChildren()) child->endAppearanceTransition();
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
  // The view's next responder is this controller, so the chain continues at the view's superview.
  // It ends when no view is loaded or the view has no parent.
  if (view_) {
    if (auto parent = view_->superview()) return parent;
  }
  return nullptr;
}

}  // namespace platform
