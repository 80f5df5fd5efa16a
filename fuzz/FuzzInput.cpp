/*
 * Shared fuzz helpers with a body: a broken invariant prints its text and aborts, and each process
 * gets a scratch folder in the temporary directory, named by target and process id.
 */
#include "fuzz/FuzzInput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzzing {

void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

const std::string& scratchFolder(const char* target) {
  // Built on the first call only; later calls get this folder whatever `target` they pass.
  static const std::string folder = [target] {
    const auto path =
        std::filesystem::temp_directory_path() / ("pf-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

}  // namespace fuzzing
