#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "tests/support/ChildProcess.h"

namespace program_test {

// A display of its own (an Xvfb server started for the test, so that tests
// running at the same time never see each other's windows), watched from
// outside the program as a window manager would: top-level windows, their
// pictures, a close. Windows are found by title each time: a program may
// replace its window while it sets up.
class Desktop {
 public:
  using WindowId = unsigned long;

  // open() is false when no X server could be started.
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  bool open() const { return display_ != nullptr; }
  // The entry a program's environment needs to show its windows here.
  std::string environment() const { return "DISPLAY=:" + number_; }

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

  std::unique_ptr<testing_support::ChildProcess> server_;
  std::string number_;
  void* display_ = nullptr;
};

}  // namespace program_test
