#pragma once

#include <memory>
#include <utility>

namespace platform {

class OutletTable;
class ActionTable;

// Root of the classes that interface files build and connect: views, view
// controllers, gesture recognisers.
//
// Objects are made through make<T>(args...): it constructs the object, then
// runs didConstruct() once, where a virtual call reaches the most derived
// override (it cannot from a base constructor). Objects are always owned by
// std::shared_ptr, so shared_from_this() works from didConstruct() on.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;

  template <class T, class... Args>
  static std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<Object&>(*object).didConstruct();
    return object;
  }

  // Sent to every object of an interface file once all of the file's outlets
  // and actions are connected.
  virtual void awakeFromNib() {}
  // The outlets that interface files may connect, by name. Overrides add their
  // own after calling the base.
  virtual void outlets(OutletTable&) {}
  // The actions that interface files may name as targets of controls and gestures.
  virtual void actions(ActionTable&) {}

 protected:
  // The one-time step at the end of construction; see make().
  virtual void didConstruct() {}

  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T>
  std::weak_ptr<T> weakAs() {
    return sharedAs<T>();
  }
};

}  // namespace platform
