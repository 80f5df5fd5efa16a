#pragma once

#include <memory>

#include "platform/ui/Object.h"
#include "platform/ui/Touch.h"

namespace platform {

// An object in the responder chain. The touch handlers pass the touches on to
// the next responder; an override that does not call the base stops them.
class Responder : public Object {
 public:
  // The next responder: a view's view controller or parent view, a view
  // controller's view's parent; null at the end of the chain.
  virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

  virtual void touchesBegan(const TouchSet& touches, const Event* event);
  virtual void touchesMoved(const TouchSet& touches, const Event* event);
  virtual void touchesEnded(const TouchSet& touches, const Event* event);
  virtual void touchesCancelled(const TouchSet& touches, const Event* event);
};

}  // namespace platform
