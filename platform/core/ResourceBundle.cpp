/*
 * Finds the resources folder by trying candidate folders in order, then resolves resource names
 * against it: first directly under the root, then anywhere below it. Every filesystem call takes
 * an error code, so a missing or unreadable folder gives no result instead of an exception.
 */
#include "platform/core/ResourceBundle.h"

#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> executableFolder() {
  std::error_code error;
  // On Linux, /proc/self/exe links to the running executable; without it, the two candidates
  // beside the executable are skipped.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return exe.parent_path();
}

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

ResourceBundle& ResourceBundle::main() {
  // Located once, on first use; a failed search leaves an empty root, for which pathForResource
  // always returns nothing.
  static ResourceBundle bundle(locate().value_or(fs::path{}));
  return bundle;
}

std::optional<fs::path> ResourceBundle::locate() {
  std::vector<fs::path> candidates;
  if (auto folder = executableFolder()) {
    candidates.push_back(*folder / "resources");
    candidates.push_back(*folder / ".." / "share" / "placefinder" / "resources");
  }
  candidates.emplace_back(PF_SOURCE_RESOURCES_DIR);
  candidates.emplace_back(PF_INSTALL_RESOURCES_DIR);
  for (const auto& candidate : candidates) {
    if (isFolder(candidate)) return fs::weakly_canonical(candidate);
  }
  return std::nullopt;
}

ResourceBundle::ResourceBundle(fs::path root) : root_(std::move(root)) {}

std::optional<fs::path> ResourceBundle::pathForResource(std::string_view name, std::string_view type) const {
  if (root_.empty() || name.empty()) return std::nullopt;
  std::string fileName(name);
  if (!type.empty()) fileName += "." + std::string(type);
  // A name is a file name, never a path: nothing outside the bundle is reachable.
  if (fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") return std::nullopt;

  std::error_code error;
  if (fs::is_regular_file(root_ / fileName, error)) return root_ / fileName;
  // The walk stops at its first error and returns the first match in iteration order, which is
  // unsorted.
  for (fs::recursive_directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename() == fileName && it->is_regular_file(error)) return it->path();
  }
  return std::nullopt;
}

}  // namespace platform
