#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Object.h"

namespace platform {

// The named outlets of one object, each bound to a typed field held without
// ownership. Filled by Object::outlets(); used by the interface-file loader.
class OutletTable {
 public:
  template <class T>
  void add(const std::string& name, std::weak_ptr<T>& field) {
    entries_[name] = [&field](const std::shared_ptr<Object>& target) {
      auto typed = std::dynamic_pointer_cast<T>(target);
      if (!typed) return false;
      field = typed;
      return true;
    };
  }

  bool contains(const std::string& name) const { return entries_.count(name) != 0; }
  // Connects outlet `name` to `target`; false when there is no such outlet or
  // the target is not of the outlet's kind.
  bool connect(const std::string& name, const std::shared_ptr<Object>& target) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second(target);
  }

 private:
  std::map<std::string, std::function<bool(const std::shared_ptr<Object>&)>> entries_;
};

}  // namespace platform
