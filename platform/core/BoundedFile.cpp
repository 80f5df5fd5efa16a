#include "platform/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

Error fileError(FileErrorCode code, const std::string& phrase) {
  return Error{kFileErrorDomain, static_cast<int>(code), {{Error::kDescriptionKey, phrase}}};
}

namespace {

std::string sizeText(std::size_t bytes) {
  if (bytes >= 1024u * 1024u && bytes % (1024u * 1024u) == 0) return std::to_string(bytes / (1024u * 1024u)) + " MiB";
  return std::to_string(bytes) + " bytes";
}

Error tooLarge(std::size_t maximumBytes) {
  return fileError(FileErrorCode::tooLarge, "is larger than " + sizeText(maximumBytes));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Result<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t maximumBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    return fileError(FileErrorCode::cannotOpen, errno == ENOENT ? "does not exist" : "cannot be opened");
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return fileError(FileErrorCode::cannotRead, "cannot be read");
  if (!S_ISREG(status.st_mode)) return fileError(FileErrorCode::notRegular, "is not a regular file");
  if (static_cast<std::uintmax_t>(status.st_size) > maximumBytes) return tooLarge(maximumBytes);

  // One byte beyond the size the file reports shows its end at the first
  // read; only a file that grows meanwhile, or reports no size (as /proc
  // files do), makes the buffer grow.
  std::string content;
  content.resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    // One byte of room beyond the bound tells a file that grew past it.
    if (used == content.size()) {
      if (content.size() > maximumBytes) return tooLarge(maximumBytes);
      content.resize(std::min(maximumBytes + 1, std::max<std::size_t>(content.size() * 2, 4096)));
    }
    const ssize_t got = ::read(file.get(), content.data() + used, content.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fileError(FileErrorCode::cannotRead, "cannot be read");
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > maximumBytes) return tooLarge(maximumBytes);
  content.resize(used);
  return content;
}

}  // namespace platform
