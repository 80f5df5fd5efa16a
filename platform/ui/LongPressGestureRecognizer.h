#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"

namespace platform {

class Timer;

// Recognises a finger held still: it begins (state began, actions sent) once
// the touch has lasted minimumPressDuration seconds on the main run loop's
// clock without moving more than allowableMovement points; then it reports
// changed on every move and ended on release. Released or moved too far
// before that, it fails without sending anything.
class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  LongPressGestureRecognizer() = default;
  // Reads minimumPressDuration (seconds) and allowableMovement (points).
  explicit LongPressGestureRecognizer(Decoder& decoder);
  ~LongPressGestureRecognizer() override;

  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }

  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  void stopTimer();

  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10.0;
  Point start_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform
