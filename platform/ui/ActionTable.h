#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ui/Object.h"

namespace platform {

// The actions of one object by name, for controls and gesture recognisers
// that interface files connect to it. An action is a member function taking
// nothing, or the sender (null when the sender is not of the parameter's kind).
class ActionTable {
 public:
  using Action = std::function<void(Object& target, Object* sender)>;

  template <class T>
  static Action bind(void (T::*method)()) {
    return [method](Object& target, Object*) { (static_cast<T&>(target).*method)(); };
  }
  template <class T, class Sender>
  static Action bind(void (T::*method)(Sender*)) {
    return
        [method](Object& target, Object* sender) { (static_cast<T&>(target).*method)(dynamic_cast<Sender*>(sender)); };
  }

  template <class Method>
  void add(const std::string& name, Method method) {
    entries_[name] = bind(method);
  }

  const Action* find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Action> entries_;
};

}  // namespace platform
