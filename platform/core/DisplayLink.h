#pragma once

#include <functional>
#include <memory>

namespace platform {

class RunLoop;

// Calls its action once per display frame while it is on a run loop, until
// it is invalidated. The run loop keeps an added link alive until then, so a
// link whose owner only drops it goes on ticking.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
 public:
  using Action = std::function<void()>;

  static std::shared_ptr<DisplayLink> create(Action action);

  // Adds the link to `loop` (the main loop by default); it ticks from the next frame.
  void addToRunLoop(RunLoop& loop);
  void addToRunLoop();
  // Stops the ticks for good and takes the link off its run loop.
  void invalidate();
  bool isValid() const { return valid_; }
  // Monotonic time of the frame being drawn, in seconds.
  double timestamp() const { return timestamp_; }

  explicit DisplayLink(Action action) : action_(std::move(action)) {}

 private:
  friend class RunLoop;
  void tick(double frameTime);

  Action action_;
  bool valid_ = true;
  double timestamp_ = 0.0;
};

}  // namespace platform
