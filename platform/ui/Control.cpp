/*
 * Keeps one target-action list for each control event; listFor chooses the list. Touch handling
 * sets the highlight and sends touch down on press. On release it sends touch up inside or touch
 * up outside, depending on where the first touch ends. While the control is disabled, begin, move
 * and end are ignored.
 */
#include "platform/ui/Control.h"

namespace platform {

TargetActionList& Control::listFor(ControlEvent event) {
  switch (event) {
    case ControlEvent::touchDown:
      return touchDown_;
    case ControlEvent::touchUpInside:
      return touchUpInside_;
    case ControlEvent::touchUpOutside:
      break;
  }
  // touchUpOutside, and any value outside the enum, both use the list after the switch.
  return touchUpOutside_;
}

void Control::addTarget(std::weak_ptr<Object> target, ActionTable::Action action, ControlEvent event) {
  listFor(event).add(std::move(target), std::move(action));
}

void Control::addAction(std::function<void(Control&)> action, ControlEvent event) {
  // The closure is wrapped to fit the list's Object& signature; the cast holds because sendActions
  // passes this control as the sender.
  listFor(event).add([action = std::move(action)](Object& sender) { action(static_cast<Control&>(sender)); });
}

void Control::sendActions(ControlEvent event) {
  // A strong reference keeps the control alive while its actions run, even if an action drops the
  // last other owner.
  auto keep = shared_from_this();
  listFor(event).send(*this);
}

void Control::touchesBegan(const TouchSet&, const Event*) {
  if (!enabled_) return;
  highlighted_ = true;
  sendActions(ControlEvent::touchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event*) {
  if (!enabled_ || touches.empty()) return;
  // The highlight follows whether the first touch is still inside the bounds.
  highlighted_ = bounds().contains(touches.front()->locationInView(this));
}

void Control::touchesEnded(const TouchSet& touches, const Event*) {
  if (!enabled_ || touches.empty()) return;
  highlighted_ = false;
  bool inside = bounds().contains(touches.front()->locationInView(this));
  sendActions(inside ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event*) {
  // Cancelling clears the highlight but sends no action.
  highlighted_ = false;
}

}  // namespace platform
