#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Named values that travel with a notification (a location among them).
using UserInfo = std::map<std::string, std::any>;

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, or null
  UserInfo userInfo;
};

// Delivers named notifications to observers. post() runs every observer of
// the name synchronously, on the posting thread, in the order they observed.
class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // `observer` identifies the observer for removeObserver(); any sender matches.
  void addObserver(const void* observer, const std::string& name, Handler handler);
  // Removes the observer from every name. Takes effect at once, also for a
  // post that is being delivered.
  void removeObserver(const void* observer);
  void post(const std::string& name, const void* object = nullptr, UserInfo userInfo = {});

  std::size_t observerCount(const std::string& name) const;

 private:
  struct Entry {
    const void* observer;
    std::string name;
    std::shared_ptr<Handler> handler;  // reset on removal
  };

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace platform
