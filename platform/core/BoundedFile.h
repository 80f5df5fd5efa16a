#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace platform {

// Error domain of readBoundedFile() and of the safe writes (SafeFileWrite).
inline constexpr const char* kFileErrorDomain = "File";

// Enough for every settings, scenario, tour and interface file; pictures
// have their own pixel budget on top.
inline constexpr std::size_t kMaximumInputFileBytes = 4u * 1024u * 1024u;

enum class FileErrorCode { cannotOpen = 1, notRegular = 2, tooLarge = 3, cannotRead = 4, cannotWrite = 5 };

// An error of kFileErrorDomain whose description is `phrase`.
Error fileError(FileErrorCode code, const std::string& phrase);

// The whole content of the regular file at `path`, at most `maximumBytes`
// long. Every file the program reads goes through here: the file is opened
// without blocking (a FIFO neither waits for a writer nor hangs the read),
// anything but a regular file (a device such as /dev/zero, a folder, a FIFO)
// is refused, and so is a file longer than the bound, even one that grows
// while it is read. The error's description is a short phrase to follow the
// file's name ("is not a regular file"); it never quotes the content.
Result<std::string> readBoundedFile(const std::filesystem::path& path,
                                    std::size_t maximumBytes = kMaximumInputFileBytes);

}  // namespace platform
