/*
 * Finds the folder tests write into, creating it when missing, and reads a file whole.
 */
#include "tests/support/TestOutput.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

std::filesystem::path testOutputFolder() {
  std::filesystem::path folder;
  // An empty PF_TEST_TMPDIR counts as unset.
  if (const char* named = std::getenv("PF_TEST_TMPDIR"); named != nullptr && *named != '\0') {
    folder = named;
  } else {
    // /proc/self/exe is a Linux path that names the running test binary, so tmp lands beside it.
    folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tmp";
  }
  std::filesystem::create_directories(folder);
  return folder;
}

std::string contentOf(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

}  // namespace testing_support
