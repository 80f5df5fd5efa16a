#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Error.h"
#include "platform/core/Result.h"

namespace platform {

// Writes a file so that nobody ever reads it half written and nothing but a
// regular file is ever replaced. The bytes go to a new file beside the name,
// created exclusively, never through a symbolic link and with an open that
// never waits (so a FIFO planted under the new name cannot hang the writer);
// only a file written in full and flushed to the disk is renamed over the
// name. A name held by anything but a regular file (a link, a FIFO, a device,
// a folder) is refused and left as it is. A write abandoned before commit()
// (an error, or the object going away) leaves nothing behind.
//
// Errors are in kFileErrorDomain; their description is a short phrase to
// follow the file's name ("is not a regular file").
class SafeFileWrite {
 public:
  // Whether commit() waits for the bytes to reach the disk. A file that is
  // only a copy (a cache entry, fetched again when lost) may skip the wait.
  enum class Flush { toDisk, no };

  // Refuses at once a name held by anything but a regular file.
  static Result<SafeFileWrite> begin(const std::filesystem::path& path, Flush flush = Flush::toDisk);

  // Whether `name` is the kind of name a write in progress has: a folder
  // that lists such a file sees a write under way, or one whose writer died.
  static bool isTemporaryName(const std::filesystem::path& name);

  SafeFileWrite(SafeFileWrite&& other) noexcept;
  SafeFileWrite& operator=(SafeFileWrite&& other) noexcept;
  SafeFileWrite(const SafeFileWrite&) = delete;
  SafeFileWrite& operator=(const SafeFileWrite&) = delete;
  ~SafeFileWrite();

  // Appends all of `bytes`; after an error the write is abandoned.
  std::optional<Error> append(std::string_view bytes);
  // Puts the file under its name: the name's last check, then a flush to the
  // disk and the rename. After an error nothing is left under either name
  // but what was there before.
  std::optional<Error> commit();

  // The new file while it is written, for tests.
  const std::filesystem::path& temporaryPath() const { return temporary_; }

 private:
  SafeFileWrite(std::filesystem::path path, std::filesystem::path temporary, int fd, Flush flush);
  void abandon();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  Flush flush_ = Flush::toDisk;
};

// The whole of `bytes` written safely to `path`, as SafeFileWrite does.
std::optional<Error> writeFileSafely(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
