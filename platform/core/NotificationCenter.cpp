/*
 * Keeps observers as (observer, name, handler) entries under one mutex. post() takes a snapshot of
 * the matching handlers and calls them outside the lock.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler) {
  std::lock_guard lock(mutex_);
  // Handlers live behind shared pointers, so a post already under way still sees a later removal.
  entries_.push_back({observer, name, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* observer) {
  std::lock_guard lock(mutex_);
  for (auto& entry : entries_) {
    // Emptying the handler, not only erasing the entry, stops a snapshot taken by a concurrent
    // post from calling it.
    if (entry.observer == observer && entry.handler) *entry.handler = nullptr;
  }
  std::erase_if(entries_, [observer](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::post(const std::string& name, const void* object, UserInfo userInfo) {
  std::vector<std::shared_ptr<Handler>> handlers;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : entries_) {
      if (entry.name == name) handlers.push_back(entry.handler);
    }
  }
  const Notification notification{name, object, std::move(userInfo)};
  // Handlers are called without the lock held, so a handler may add or remove observers, or post
  // in turn.
  for (const auto& handler : handlers) {
    Handler current;
    {
      std::lock_guard lock(mutex_);
      current = *handler;  // empty once its observer was removed
    }
    if (current) current(notification);
  }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }));
}

}  // namespace platform
