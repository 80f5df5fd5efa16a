/*
 * Writes console lines to standard output under one process-wide mutex, or records them in the
 * innermost live ConsoleCapture; the captures are chained through outer_.
 */
#include "platform/core/Console.h"

#include <cstdio>
#include <mutex>

#include "platform/core/PrintableText.h"

namespace platform {

namespace {
std::mutex& consoleMutex() {
  static std::mutex mutex;
  return mutex;
}
ConsoleCapture* activeCapture = nullptr;  // guarded by consoleMutex()
}  // namespace

void Console::line(std::string_view raw) {
  // One line, whatever a peer's or a file's text held.
  const std::string text = printableText(raw);
  std::lock_guard lock(consoleMutex());
  if (activeCapture != nullptr) {
    activeCapture->lines_.push_back(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

ConsoleCapture::ConsoleCapture() {
  std::lock_guard lock(consoleMutex());
  outer_ = activeCapture;
  activeCapture = this;
}

ConsoleCapture::~ConsoleCapture() {
  std::lock_guard lock(consoleMutex());
  // Only the innermost capture restores its outer one; a capture destroyed out of order leaves the
  // chain as it is.
  if (activeCapture == this) activeCapture = outer_;
}

std::vector<std::string> ConsoleCapture::lines() const {
  std::lock_guard lock(consoleMutex());
  return lines_;
}

void ConsoleCapture::clear() {
  std::lock_guard lock(consoleMutex());
  lines_.clear();
}

}  // namespace platform
