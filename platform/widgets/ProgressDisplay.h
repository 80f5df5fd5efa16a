#pragma once

#include <memory>
#include <string>

namespace platform {

class Label;
class Timer;

// The progress display: a status text shown in a dark rounded panel in the
// middle of the application's key window for a short while. Without a key
// window only its state changes. Main thread only.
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
  // The panel while it is on a window, else null.
  std::shared_ptr<Label> panel() const;

 private:
  bool visible_ = false;
  bool error_ = false;
  std::string status_;
  std::shared_ptr<Timer> dismissTimer_;
  std::shared_ptr<Label> panel_;
};

}  // namespace platform
