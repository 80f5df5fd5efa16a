#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ActionTable.h"
#include "platform/ui/TargetAction.h"
#include "platform/ui/View.h"

namespace platform {

// Touch events of a control that actions are sent for.
enum class ControlEvent { touchDown, touchUpInside, touchUpOutside };

// A view that turns touches into actions: touch down on press, touch up
// inside or outside on release. It handles its touches itself: they do not
// travel further along the responder chain.
class Control : public View {
 public:
  using View::View;

  template <class T>
  void addTarget(const std::shared_ptr<T>& target, void (T::*method)(), ControlEvent event) {
    addTarget(std::weak_ptr<Object>(target), ActionTable::bind(method), event);
  }
  template <class T, class Sender>
  void addTarget(const std::shared_ptr<T>& target, void (T::*method)(Sender*), ControlEvent event) {
    addTarget(std::weak_ptr<Object>(target), ActionTable::bind(method), event);
  }
  void addTarget(std::weak_ptr<Object> target, ActionTable::Action action, ControlEvent event);
  void addAction(std::function<void(Control&)> action, ControlEvent event);
  void sendActions(ControlEvent event);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isHighlighted() const { return highlighted_; }

  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  TargetActionList& listFor(ControlEvent event);

  bool enabled_ = true;
  bool highlighted_ = false;
  TargetActionList touchDown_;
  TargetActionList touchUpInside_;
  TargetActionList touchUpOutside_;
};

}  // namespace platform
