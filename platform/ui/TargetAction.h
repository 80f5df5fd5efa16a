#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ActionTable.h"
#include "platform/ui/Object.h"

namespace platform {

// Actions of controls and gesture recognisers: each either a target held
// without ownership with one of its actions, or a plain function. An action
// whose target is gone is skipped.
class TargetActionList {
 public:
  void add(std::weak_ptr<Object> target, ActionTable::Action action) {
    entries_.push_back({std::move(target), true, std::move(action), {}});
  }
  void add(std::function<void(Object& sender)> function) { entries_.push_back({{}, false, {}, std::move(function)}); }

  void send(Object& sender) const {
    auto entries = entries_;  // an action may add or remove actions
    for (const auto& entry : entries) {
      if (!entry.hasTarget) {
        entry.function(sender);
      } else if (auto target = entry.target.lock()) {
        entry.action(*target, &sender);
      }
    }
  }

 private:
  struct Entry {
    std::weak_ptr<Object> target;
    bool hasTarget;
    ActionTable::Action action;
    std::function<void(Object&)> function;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
