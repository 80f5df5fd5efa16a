#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace testing_support {

// While it lives, no write of this process takes a file past `bytes`: the
// write that would fails with EFBIG (the signal the system would send
// instead is ignored), as when a disk fills up half way through a file.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &signal_);
    getrlimit(RLIMIT_FSIZE, &limit_);
    struct rlimit lower = limit_;
    lower.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &limit_);
    sigaction(SIGXFSZ, &signal_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit limit_ {};
  struct sigaction signal_ {};
};

}  // namespace testing_support
