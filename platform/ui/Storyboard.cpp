#include "platform/ui/Storyboard.h"

#include "platform/core/Console.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {
namespace {
Error storyboardError(const std::string& text) {
  Error error{InterfaceFile::kErrorDomain, 1, {}};
  error.userInfo[Error::kDescriptionKey] = text;
  return error;
}
}  // namespace

Result<std::shared_ptr<Storyboard>> Storyboard::load(const std::string& name) {
  return storyboardError(name + ": main interface files are not supported yet");
}

Result<std::shared_ptr<ViewController>> Storyboard::instantiateInitialViewController() {
  return storyboardError(name_ + ": no screens");
}

Result<std::shared_ptr<ViewController>> Storyboard::instantiateViewController(const std::string& identifier) {
  return storyboardError(name_ + ": no screen '" + identifier + "'");
}

std::optional<Error> Storyboard::performSegue(ViewController&, const std::string& identifier, Object*) {
  return storyboardError(name_ + ": no segue '" + identifier + "'");
}

std::shared_ptr<View> Storyboard::loadViewFromFile(const std::string& name, ViewController& owner) {
  auto objects = InterfaceFile::load(name, owner.shared_from_this());
  if (!objects) {
    Console::line(objects.error().description());
    return nullptr;
  }
  for (const auto& object : objects.value()) {
    if (auto view = std::dynamic_pointer_cast<View>(object)) return view;
  }
  Console::line(name + ": no view in the file");
  return nullptr;
}

}  // namespace platform
