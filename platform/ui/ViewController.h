#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/PendingTransition.h"
#include "platform/ui/Responder.h"
#include "platform/ui/StoryboardSegue.h"

namespace platform {

class Decoder;
class NavigationController;
class Storyboard;
class TransitionCoordinator;
class View;

// A screen: owns a view tree that it loads lazily, and is told by the platform
// when the view loads, appears, disappears, is laid out and changes size.
// Controllers are made with ViewController::make<T>(args...) (see Object).
//
// Appearance order of every transition (present, dismiss, push, pop): the
// leaving screen's viewWillDisappear, the coming one's viewWillAppear, the
// coming view's layout pass; then, at the end of the transition (at once when
// not animated, kTransitionDuration later when animated), the leaving one's
// viewDidDisappear, the coming one's viewDidAppear, and the completion.
class ViewController : public Responder {
 public:
  static constexpr double kTransitionDuration = 0.3;

  ViewController();
  // The controller whose view is the first view of the interface file `nibName`.
  explicit ViewController(std::string nibName);
  // Reads "title".
  explicit ViewController(Decoder& decoder);
  ~ViewController() override;

  // The view, loaded first when needed (loadView, then viewDidLoad).
  std::shared_ptr<View> view();
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);
  void loadViewIfNeeded() { view(); }

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::string& nibName() const { return nibName_; }

  // Shows `controller` over this screen's window, full screen. Refused while
  // this screen already presents one or is not in a window. A presentation
  // or dismissal still under way is finished first, here and in dismiss(),
  // with any that its end started (see PendingTransition::settle).
  void present(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion = {});
  // Closes the screen this one presents; on a presented screen without one of
  // its own, closes itself through its presenting screen.
  void dismiss(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  std::shared_ptr<NavigationController> navigationController() const;

  // The main interface file this controller came from, if any.
  std::shared_ptr<Storyboard> storyboard() const { return storyboard_; }
  // Builds the destination of segue `identifier` of this screen in its
  // interface file, calls prepareForSegue, then shows it (pushed when this
  // screen is in a navigation container and the segue is a "show" one,
  // presented otherwise). An unknown identifier gives an error and does nothing.
  std::optional<Error> performSegue(const std::string& identifier, Object* sender);
  virtual void prepareForSegue(StoryboardSegue& segue, Object* sender);

  virtual bool prefersStatusBarHidden() const { return false; }
  virtual bool shouldAutorotate() const { return true; }
  virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMask::allButUpsideDown; }

  // Life cycle, called by the platform.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool) {}
  virtual void viewDidAppear(bool) {}
  virtual void viewWillDisappear(bool) {}
  virtual void viewDidDisappear(bool) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  // The base passes the transition on to the presented and the child screens.
  virtual void viewWillTransitionToSize(Size size, TransitionCoordinator& coordinator);
  virtual void didReceiveMemoryWarning() {}

  // Appearance calls for this screen and its visible children, for containers and the platform.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

  std::shared_ptr<Responder> nextResponder() const override;

 protected:
  // The child screens whose appearance follows this one's (a container's visible child).
  virtual std::vector<std::shared_ptr<ViewController>> visibleChildren() const { return {}; }
  void setParent(const std::shared_ptr<ViewController>& parent) { parent_ = parent; }

 private:
  friend class Storyboard;
  friend class NavigationController;
  std::shared_ptr<ViewController> presentationHost();

  std::string nibName_;
  std::string title_;
  std::shared_ptr<View> view_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::weak_ptr<ViewController> parent_;
  std::shared_ptr<Storyboard> storyboard_;
  std::string storyboardScene_;
  // Builds the view from the interface file (set by the storyboard for its screens).
  std::function<std::shared_ptr<View>(ViewController&)> viewSource_;
  PendingTransition presentationEnd_;
  std::optional<bool> appearing_;
  bool appearanceAnimated_ = false;
};

}  // namespace platform
