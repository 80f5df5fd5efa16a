#include "platform/core/SafeFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/core/BoundedFile.h"

namespace platform {

namespace {

Error writeError(int number) {
  return fileError(FileErrorCode::cannotWrite, std::string("cannot be written: ") + std::strerror(number));
}

// Nothing or a regular file (not a link to one) may stand under the name.
std::optional<Error> checkName(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? std::nullopt : std::optional(writeError(errno));
  if (!S_ISREG(status.st_mode)) return fileError(FileErrorCode::notRegular, "is not a regular file");
  return std::nullopt;
}

constexpr std::string_view kTemporarySuffix = ".part";

// A hidden name beside `path` that nobody can guess ahead of time. The
// file's own name is shortened so that the new one stays within the
// file system's limit on names.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr std::size_t kKeptNameBytes = 200;
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = "." + path.filename().string().substr(0, kKeptNameBytes) + ".";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int i = 0; i < 12; ++i) name += kLetters[pick(random)];
  return path.parent_path() / (name + std::string(kTemporarySuffix));
}

}  // namespace

bool SafeFileWrite::isTemporaryName(const std::filesystem::path& name) {
  const std::string text = name.filename().string();
  return text.starts_with('.') && text.ends_with(kTemporarySuffix);
}

Result<SafeFileWrite> SafeFileWrite::begin(const std::filesystem::path& path, Flush flush) {
  if (path.filename().empty()) return fileError(FileErrorCode::notRegular, "is not a regular file");
  if (auto refused = checkName(path)) return *refused;
  // A name taken already (by chance or by someone planting it) is passed
  // over for another; O_EXCL never opens what is there.
  for (int attempt = 0; attempt < 32; ++attempt) {
    auto temporary = temporaryNameFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                          0666);
    if (fd >= 0) return SafeFileWrite(path, std::move(temporary), fd, flush);
    if (errno != EEXIST) return writeError(errno);
  }
  return writeError(EEXIST);
}

SafeFileWrite::SafeFileWrite(std::filesystem::path path, std::filesystem::path temporary, int fd, Flush flush)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd), flush_(flush) {}

SafeFileWrite::SafeFileWrite(SafeFileWrite&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      flush_(other.flush_) {}

SafeFileWrite& SafeFileWrite::operator=(SafeFileWrite&& other) noexcept {
  if (this != &other) {
    abandon();
    path_ = std::move(other.path_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::exchange(other.fd_, -1);
    flush_ = other.flush_;
  }
  return *this;
}

SafeFileWrite::~SafeFileWrite() { abandon(); }

void SafeFileWrite::abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
}

std::optional<Error> SafeFileWrite::append(std::string_view bytes) {
  if (fd_ < 0) return writeError(EBADF);
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      const int number = errno;
      abandon();
      return writeError(number);
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return std::nullopt;
}

std::optional<Error> SafeFileWrite::commit() {
  if (fd_ < 0) return writeError(EBADF);
  // The name is looked at again: something may have taken it while the
  // file was written. The rename itself replaces only the name, never what
  // a link points at, so what slips in after this check is not written to.
  if (auto refused = checkName(path_)) {
    abandon();
    return refused;
  }
  const bool flushed = flush_ == Flush::no || ::fsync(fd_) == 0;
  const int flushError = errno;
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  const int closeError = errno;
  if (!flushed || !closed) {
    ::unlink(temporary_.c_str());
    return writeError(flushed ? closeError : flushError);
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int number = errno;
    ::unlink(temporary_.c_str());
    return writeError(number);
  }
  return std::nullopt;
}

std::optional<Error> writeFileSafely(const std::filesystem::path& path, std::string_view bytes) {
  auto file = SafeFileWrite::begin(path);
  if (!file) return file.error();
  if (auto failed = file.value().append(bytes)) return failed;
  return file.value().commit();
}

}  // namespace platform
