#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace platform {

// A component's API key registration, set at launch and read by the
// component's requests on any thread. `Component` gives each its own key.
template <class Component>
class ApiKeyRegistration {
 public:
  // Registers `key`; true when it was taken (a non-empty key). A later
  // registration replaces it.
  static bool provideAPIKey(const std::string& key) {
    if (key.empty()) return false;
    std::lock_guard lock(state().mutex);
    state().key = key;
    return true;
  }
  // The registered key, if any.
  static std::optional<std::string> apiKey() {
    std::lock_guard lock(state().mutex);
    return state().key;
  }

 private:
  struct State {
    std::mutex mutex;
    std::optional<std::string> key;
  };
  static State& state() {
    static State registered;
    return registered;
  }
};

}  // namespace platform
