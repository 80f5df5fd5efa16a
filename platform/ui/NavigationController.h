#pragma once

#include <memory>
#include <vector>

#include "platform/ui/PendingTransition.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class Label;

// A container that shows a stack of screens, the top one under a title bar
// with the top screen's title and, below the root, a back button that pops.
class NavigationController : public ViewController {
 public:
  static constexpr double kBarHeight = 44.0;

  NavigationController() = default;
  explicit NavigationController(std::shared_ptr<ViewController> root) : pendingRoot_(std::move(root)) {}
  explicit NavigationController(Decoder& decoder) : ViewController(decoder) {}

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  std::shared_ptr<ViewController> topViewController() const;
  // Replaces the stack at once, without appearance calls for the old screens.
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // Pops the top screen unless it is the root; returns it. A push or pop still
  // under way is finished first, with any that its end started, here and in
  // push and setViewControllers, so quick ones in a row keep the stack's views.
  std::shared_ptr<ViewController> popViewController(bool animated);

  std::shared_ptr<View> navigationBar() const { return bar_; }
  std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<Button> backButton() const { return backButton_; }
  // Shows the top screen's current title and the back button's state.
  void refreshNavigationBar();

  void loadView() override;

 protected:
  void didConstruct() override;
  std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

 private:
  void install(const std::shared_ptr<ViewController>& controller);
  void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to, bool animated,
                  bool popping);
  Rect contentFrame() const;

  std::shared_ptr<ViewController> pendingRoot_;
  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<View> bar_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Button> backButton_;
  PendingTransition pushPopEnd_;
};

}  // namespace platform
