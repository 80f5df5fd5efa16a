#pragma once

#include <memory>
#include <string>

#include "platform/ui/Object.h"

namespace app {

// The first top-level object of the view file `name`, built with `owner` as
// the file's owner, or null when the file cannot be loaded or that object
// is not a T; a failure is told in one console line naming the file.
std::shared_ptr<platform::Object> loadFirstObject(const std::string& name,
                                                  const std::shared_ptr<platform::Object>& owner,
                                                  const char* expectedClass,
                                                  bool (*isExpected)(const platform::Object&));

template <class T>
std::shared_ptr<T> loadViewFile(const std::string& name, const std::shared_ptr<platform::Object>& owner,
                                const char* className) {
  auto object = loadFirstObject(name, owner, className,
                                [](const platform::Object& o) { return dynamic_cast<const T*>(&o) != nullptr; });
  return std::static_pointer_cast<T>(object);
}

}  // namespace app
