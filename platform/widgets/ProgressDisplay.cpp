/*
 * Holds the shared display's state and one label panel that is reused. showError centres the panel
 * in the key window and arms a timer that calls dismiss; dismiss removes the panel and clears the
 * state.
 */
#include "platform/widgets/ProgressDisplay.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

constexpr double kPanelWidth = 220.0;   // points
constexpr double kPanelHeight = 64.0;   // points
constexpr double kCornerRadius = 14.0;  // points

std::shared_ptr<Label> makePanel() {
  auto panel = Object::make<Label>();
  panel->setBackgroundColor(Color{0.1, 0.1, 0.1, 0.85});
  panel->layer()->setCornerRadius(kCornerRadius);
  panel->setTextColor(Color::whiteColor());
  panel->setTextAlignment(TextAlignment::center);
  panel->setNumberOfLines(0);
  panel->setUserInteractionEnabled(false);
  return panel;
}

}  // namespace

ProgressDisplay& ProgressDisplay::shared() {
  static ProgressDisplay display;
  return display;
}

void ProgressDisplay::showError(std::string status) {
  // Invalidating the previous timer means a second error gets its full kErrorDisplaySeconds before
  // it is hidden.
  if (dismissTimer_) dismissTimer_->invalidate();
  visible_ = true;
  error_ = true;
  status_ = std::move(status);
  if (auto window = Application::shared().keyWindow()) {
    if (!panel_) panel_ = makePanel();
    panel_->setText(status_);
    const Rect bounds = window->bounds();
    // For example, a window 375 points wide gives x = (375 − 220) / 2 = 77.5.
    panel_->setFrame({bounds.x() + (bounds.width() - kPanelWidth) / 2.0,
                      bounds.y() + (bounds.height() - kPanelHeight) / 2.0, kPanelWidth, kPanelHeight});
    window->addSubview(panel_);  // on top of everything, also when shown already
  }
  dismissTimer_ = RunLoop::main().scheduleTimer(kErrorDisplaySeconds, [this] { dismiss(); });
}

void ProgressDisplay::dismiss() {
  if (dismissTimer_) dismissTimer_->invalidate();
  dismissTimer_.reset();
  if (panel_) panel_->removeFromSuperview();
  visible_ = false;
  error_ = false;
  status_.clear();
}

std::shared_ptr<Label> ProgressDisplay::panel() const {
  // After dismiss, the panel is kept for reuse but reported as null because it has no superview.
  return panel_ && panel_->superview() ? panel_ : nullptr;
}

}  // namespace platform
