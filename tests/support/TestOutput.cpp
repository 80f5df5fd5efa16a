#include "tests/support/TestOutput.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path testOutputFolder() {
  std::filesystem::path folder;
  if (const char* named = std::getenv("PF_TEST_TMPDIR"); named != nullptr && *named != '\0') {
    folder = named;
  } else {
    folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tmp";
  }
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace testing_support
