#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/Object.h"

namespace platform {

// Loads view files: JSON files in the resource bundle (`name`.json) that
// describe objects by class name with their properties, subviews, outlets,
// actions and gesture recognisers. See docs/interface-files.md.
class InterfaceFile {
 public:
  static constexpr const char* kErrorDomain = "InterfaceFile";

  // Builds the objects of file `name` with `owner` as the file's owner
  // ("owner" in the file), connects outlets (held weakly) and actions, then
  // sends awakeFromNib to every object built. Returns the top-level objects in
  // file order, or an error naming the file and the item at fault.
  static Result<std::vector<std::shared_ptr<Object>>> load(const std::string& name,
                                                           const std::shared_ptr<Object>& owner = nullptr);
};

}  // namespace platform
