#pragma once

#include <functional>
#include <vector>

namespace platform {

// Collects the steps that view controllers attach to a size transition: one
// set run alongside the transition, one set run once it has finished. The
// application runs them; a step keeps whatever its function captures alive
// until it has run.
class TransitionCoordinator {
 public:
  using Step = std::function<void()>;

  TransitionCoordinator(bool animated, double duration) : animated_(animated), duration_(duration) {}

  void animateAlongsideTransition(Step alongside, Step completion) {
    if (alongside) alongside_.push_back(std::move(alongside));
    if (completion) completion_.push_back(std::move(completion));
  }
  bool isAnimated() const { return animated_; }
  double transitionDuration() const { return duration_; }

  void runAlongside() {
    auto steps = std::move(alongside_);
    for (auto& step : steps) step();
  }
  void runCompletion() {
    auto steps = std::move(completion_);
    for (auto& step : steps) step();
  }

 private:
  bool animated_;
  double duration_;
  std::vector<Step> alongside_;
  std::vector<Step> completion_;
};

}  // namespace platform
