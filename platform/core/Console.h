#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The program's console: one line of text per call to standard output, its
// control characters escaped (printableText). Lines written from several
// threads never interleave.
class Console {
 public:
  static void line(std::string_view text);
};

// While alive, console lines are recorded here instead of printed.
// Captures nest; the innermost one records. Used by tests.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::vector<std::string> lines() const;
  void clear();

 private:
  friend class Console;
  ConsoleCapture* outer_ = nullptr;
  std::vector<std::string> lines_;
};

}  // namespace platform
