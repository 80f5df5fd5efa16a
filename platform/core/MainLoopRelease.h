#pragma once

#include <memory>
#include <utility>

#include "platform/core/RunLoop.h"

namespace platform {

// A reference to `object` whose last copy, when let go on a thread other than
// the main one, hands the reference it holds to the main loop to drop there.
// For completions that run and are destroyed on background threads but hold
// main-thread objects (screens, views): those must only be destroyed on the
// main loop.
template <class T>
std::shared_ptr<T> releasedOnMainLoop(std::shared_ptr<T> object) {
  struct Release {
    std::shared_ptr<T> held;
    void operator()(T*) {
      auto last = std::move(held);
      if (last && !RunLoop::main().isMainThread()) RunLoop::main().post([last = std::move(last)] {});
    }
  };
  T* raw = object.get();
  return std::shared_ptr<T>(raw, Release{std::move(object)});
}

}  // namespace platform
