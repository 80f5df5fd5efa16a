#pragma once

#include <memory>
#include <stdexcept>

namespace testing_support {

// The view an outlet holds; a test that finds it unconnected fails (through
// the exception) instead of reading through null.
template <class T>
std::shared_ptr<T> connected(const std::weak_ptr<T>& outlet) {
  auto view = outlet.lock();
  if (!view) throw std::logic_error("outlet not connected");
  return view;
}

}  // namespace testing_support
