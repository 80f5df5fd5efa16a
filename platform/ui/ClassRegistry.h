#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/Object.h"

namespace platform {

class Decoder;

// Maps the class names of interface files to constructors that build an
// object from its item's decoder. The toolkit's own classes are registered
// from the start; the layers above register theirs (maps, widgets, AR, the
// app), and the program calls those it uses before it loads a file.
class ClassRegistry {
 public:
  using Constructor = std::function<std::shared_ptr<Object>(Decoder&)>;

  static ClassRegistry& shared();

  void add(const std::string& name, Constructor constructor);
  // Registers T, made with Object::make<T>(decoder).
  template <class T>
  void add(const std::string& name) {
    add(name, [](Decoder& decoder) -> std::shared_ptr<Object> { return Object::make<T>(decoder); });
  }
  // A copy of the constructor of `name`, or an empty function.
  Constructor find(const std::string& name) const;

 private:
  ClassRegistry();

  mutable std::mutex mutex_;
  std::map<std::string, Constructor> constructors_;
};

}  // namespace platform
