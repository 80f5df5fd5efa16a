#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The folder of the program's resources: interface files, images, settings.
class ResourceBundle {
 public:
  // The bundle found by locate(); an empty root when none was found.
  static ResourceBundle& main();

  // First existing folder of: `resources/` next to the executable, the
  // installed share folder beside it, the source tree's resources (build tree
  // runs), the install prefix's share folder.
  static std::optional<std::filesystem::path> locate();

  explicit ResourceBundle(std::filesystem::path root = {});

  const std::filesystem::path& root() const { return root_; }
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }

  // Path of the resource `name`.`type` (type without the dot; empty for a
  // name that carries its extension), searched in the root and its folders.
  std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;

 private:
  std::filesystem::path root_;
};

}  // namespace platform
