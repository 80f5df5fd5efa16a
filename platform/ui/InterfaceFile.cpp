/*
 * Reads a view file, allows only "objects" and "ownerOutlets" at its root, and hands the objects
 * list to one InterfaceBuilder, which builds, connects and awakes them. A JSON type error that
 * escapes the builder becomes a malformed error instead of an exception.
 */
#include "platform/ui/InterfaceFile.h"

#include <nlohmann/json.hpp>

#include "platform/ui/InterfaceBuilder.h"

namespace platform {

Result<std::vector<std::shared_ptr<Object>>> InterfaceFile::load(const std::string& name,
                                                                 const std::shared_ptr<Object>& owner) {
  auto file = InterfaceBuilder::read(name);
  if (!file) return file.error();
  const nlohmann::json& root = *file.value();
  // A misspelt root key fails the load instead of being ignored: "ownerOutlet" gives "unknown key
  // 'ownerOutlet'".
  for (const auto& [key, value] : root.items()) {
    if (key != "objects" && key != "ownerOutlets") {
      return InterfaceBuilder::error(InterfaceBuilder::Code::malformed, name, "", "unknown key '" + key + "'");
    }
  }
  if (!root.contains("objects")) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::malformed, name, "", "no \"objects\" list");
  }
  InterfaceBuilder builder(name, owner);
  try {
    return builder.buildAll(root["objects"], "objects",
                            root.contains("ownerOutlets") ? &root["ownerOutlets"] : nullptr);
  } catch (const nlohmann::json::exception& exception) {
    // Every shape is checked before it is read; this is the backstop that keeps a file from ending the program.
    return InterfaceBuilder::error(InterfaceBuilder::Code::malformed, name, "", exception.what());
  }
}

}  // namespace platform
