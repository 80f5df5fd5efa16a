/*
 * Starts a program with posix_spawnp, its standard output and error on pipes, and waits on its
 * output and exit with deadlines. readLine reads into outputBuffer_ until a newline shows and
 * hands out one line at a time. allOutput and allErrors read the rest and return all that is
 * buffered. waitForExit reaps the child once and keeps its status in status_, which stop and the
 * destructor check before signalling.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

extern char** environ;

namespace testing_support {

namespace {

// The remaining time is clamped at 0, so once the deadline has passed, poll returns at once.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::chrono::steady_clock::time_point after(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments,
                           const std::vector<std::string>& environment) {
  int out[2];
  int err[2];
  // Both ends close on exec; dup2 gives the child copies without that flag as its stdout and
  // stderr, so those are the only ones it keeps.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

  // argv[0] is the program itself, placed before the given arguments.
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The test's environment, with the given entries in place of their namesakes.
  std::vector<std::string> entries(environment);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The name keeps its '=', so a given "PATH=..." replaces PATH but not PATHEXT.
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const auto& given : environment) replaced = replaced || given.rfind(name, 0) == 0;
    if (!replaced) entries.push_back(text);
  }
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The child starts with every signal at its default and none blocked,
  // whatever the test runner was started with: a test run from a background
  // job has SIGINT ignored, and a program under test must not inherit that.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  if (posix_spawnp(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write ends closed, the pipes reach end of file once the child, and whatever
  // inherited them, close theirs. After a failed spawn, reads end at once.
  close(out[1]);
  close(err[1]);
  output_ = out[0];
  errors_ = err[0];
  // When no pidfd is given, pidFd_ is -1 and waitForExit polls every 10 ms instead.
  if (pid_ > 0) pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitForExit(10.0);
  }
  for (const int fd : {pidFd_, output_, errors_}) {
    if (fd >= 0) close(fd);
  }
}

std::string ChildProcess::readLine(double seconds) {
  const auto deadline = after(seconds);
  while (outputBuffer_.find('\n') == std::string::npos) {
    pollfd ready{output_, POLLIN, 0};
    // The deadline covers the whole call, not each read. A time-out, end of file or read error
    // returns empty, just as an empty line would, and any partial line stays buffered.
    if (poll(&ready, 1, millisecondsUntil(deadline)) <= 0) return {};
    char chunk[256];
    const ssize_t count = read(output_, chunk, sizeof(chunk));
    if (count <= 0) return {};
    outputBuffer_.append(chunk, static_cast<std::size_t>(count));
  }
  const auto end = outputBuffer_.find('\n');
  std::string line = outputBuffer_.substr(0, end);
  outputBuffer_.erase(0, end + 1);
  return line;
}

std::optional<int> ChildProcess::waitForExit(double seconds) {
  // A status already reaped is returned again without another waitpid; a child that never started
  // gives absent.
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = after(seconds);
  int status = 0;
  for (;;) {
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) break;
    if (reaped < 0) return std::nullopt;
    const int left = millisecondsUntil(deadline);
    if (left == 0) return std::nullopt;
    // The pidfd turns readable when the child exits; without one, look again shortly.
    pollfd ready{pidFd_, POLLIN, 0};
    if (pidFd_ >= 0) {
      poll(&ready, 1, left);
    } else {
      poll(nullptr, 0, std::min(left, 10));
    }
  }
  // Death by a signal, including the destructor's SIGKILL, is recorded as -1.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return status_;
}

std::optional<int> ChildProcess::stop(int signal, double seconds) {
  // A child already reaped gets no signal.
  if (pid_ > 0 && !status_) kill(pid_, signal);
  return waitForExit(seconds);
}

std::string ChildProcess::drain(int fd, std::string& buffered, double seconds) {
  // Reads to the end of the pipe, which a grandchild may hold open: never
  // longer than `seconds`.
  const auto deadline = after(seconds);
  char chunk[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, millisecondsUntil(deadline)) <= 0) break;
    const ssize_t count = read(fd, chunk, sizeof(chunk));
    if (count <= 0) break;
    buffered.append(chunk, static_cast<std::size_t>(count));
  }
  // The buffer is not cleared, so a later call returns this text again, followed by anything new.
  return buffered;
}

std::string ChildProcess::allOutput(double seconds) {
  return drain(output_, outputBuffer_, seconds);
}

std::string ChildProcess::allErrors(double seconds) {
  return drain(errors_, errorBuffer_, seconds);
}

}  // namespace testing_support
