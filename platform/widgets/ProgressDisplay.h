#pragma once

#include <memory>
#include <string>

namespace platform {

class Timer;

// The progress display: a status text shown over the key window for a short
// while. Main thread only.
class ProgressDisplay {
 public:
  // Seconds an error status stays up before the display hides itself.
  static constexpr double kErrorDisplaySeconds = 2.0;

  // The display of the application.
  static ProgressDisplay& shared();

  // Shows `status` as an error, replacing whatever the display showed, and
  // hides it kErrorDisplaySeconds later.
  void showError(std::string status);
  // Hides the display at once.
  void dismiss();

  bool isVisible() const { return visible_; }
  bool showsError() const { return visible_ && error_; }
  // The text shown; empty while hidden.
  const std::string& status() const { return status_; }

 private:
  bool visible_ = false;
  bool error_ = false;
  std::string status_;
  std::shared_ptr<Timer> dismissTimer_;
};

}  // namespace platform
