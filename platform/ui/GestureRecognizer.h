#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/Object.h"
#include "platform/ui/TargetAction.h"
#include "platform/ui/Touch.h"

namespace platform {

class Decoder;
class View;

// States of a gesture recogniser; the raw values are the platform's (began = 1).
enum class GestureRecognizerState { possible = 0, began = 1, changed = 2, ended = 3, cancelled = 4, failed = 5 };

// Watches the touches that begin in its view (or in the view's subviews)
// before the view gets them. Subclasses move through the states; every move to
// began, changed, ended or cancelled sends the actions. Once it has begun, the
// touches are cancelled in the view when cancelsTouchesInView is set.
class GestureRecognizer : public Object {
 public:
  GestureRecognizer() = default;
  explicit GestureRecognizer(Decoder& decoder);

  GestureRecognizerState state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

  template <class T, class Sender>
  void addTarget(const std::shared_ptr<T>& target, void (T::*method)(Sender*)) {
    actions_.add(std::weak_ptr<Object>(target), ActionTable::bind(method));
  }
  void addTarget(std::weak_ptr<Object> target, ActionTable::Action action) { actions_.add(target, action); }
  void addAction(std::function<void(GestureRecognizer&)> action);

  // Where the current touch is, in `view`'s coordinates (window coordinates when null).
  Point locationInView(const View* view) const;

  // Touch delivery by the window.
  virtual void touchesBegan(const TouchSet& touches, const Event& event);
  virtual void touchesMoved(const TouchSet& touches, const Event& event);
  virtual void touchesEnded(const TouchSet& touches, const Event& event);
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);
  // Back to possible once the touch sequence is over.
  virtual void reset();

 protected:
  void setState(GestureRecognizerState state);

 private:
  friend class View;
  std::weak_ptr<View> view_;
  GestureRecognizerState state_ = GestureRecognizerState::possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  Point location_;
  TargetActionList actions_;
};

}  // namespace platform
