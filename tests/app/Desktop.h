#pragma once

#include <chrono>
#include <string>

#include "platform/ui/Image.h"

namespace program_test {

// The display that windows appear on, watched from outside the program as a
// window manager would: new top-level windows, their pictures, a close.
// Windows are found by title each time: a program may replace its window
// while it sets up.
class Desktop {
 public:
  using WindowId = unsigned long;

  // The display of $DISPLAY; open() is false without one.
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  bool open() const { return display_ != nullptr; }

  // The top-level window with `title` on the screen, once there is one; 0 at the deadline.
  WindowId waitForWindow(const std::string& title, std::chrono::steady_clock::time_point deadline);
  // The picture of the window with `title` as the screen shows it; null while there is none.
  platform::ImageRef picture(const std::string& title);
  // Sends the window with `title` what a window manager sends when the user
  // closes it; false when there is no such window.
  bool close(const std::string& title);

 private:
  WindowId shownWindow(const std::string& title);
  std::string nameOf(WindowId window);

  void* display_;
};

}  // namespace program_test
