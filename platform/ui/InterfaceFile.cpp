#include "platform/ui/InterfaceFile.h"

namespace platform {

Result<std::vector<std::shared_ptr<Object>>> InterfaceFile::load(const std::string& name,
                                                                 const std::shared_ptr<Object>&) {
  Error error{kErrorDomain, 1, {}};
  error.userInfo[Error::kDescriptionKey] = name + ": interface files are not supported yet";
  return error;
}

}  // namespace platform
