#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A program run black-box: started with arguments and extra environment
// entries ("NAME=value"), its standard output and error on pipes. Waits are
// for events (output, exit) with a time-out, never for a fixed time. The child
// starts with default signal dispositions and an empty signal mask. A child
// still running at destruction is killed.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, std::vector<std::string> arguments,
               const std::vector<std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The next line of standard output, or empty after `seconds` without one.
  std::string readLine(double seconds = 10.0);
  // Waits up to `seconds` for the exit: the exit status, -1 for death by a
  // signal, absent when it is still running.
  std::optional<int> waitForExit(double seconds = 10.0);
  // Sends `signal` and waits for the exit (as waitForExit).
  std::optional<int> stop(int signal, double seconds = 10.0);
  // Everything the child wrote, once it has exited (read for at most `seconds`).
  std::string allOutput(double seconds = 10.0);
  std::string allErrors(double seconds = 10.0);

 private:
  static std::string drain(int fd, std::string& buffered, double seconds);

  pid_t pid_ = -1;
  int pidFd_ = -1;
  int output_ = -1;
  int errors_ = -1;
  std::optional<int> status_;
  std::string outputBuffer_;
  std::string errorBuffer_;
};

}  // namespace testing_support
