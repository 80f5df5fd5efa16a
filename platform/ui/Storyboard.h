#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Error.h"
#include "platform/core/Result.h"

namespace platform {

class Object;
class View;
class ViewController;

// The main interface file: the screens, the first screen, the segues between
// screens and the cell prototypes of their collection views. Loading checks
// the whole file by building every screen once (without waking it); screens
// are then built when asked for, and each keeps the storyboard for its segues.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
 public:
  static Result<std::shared_ptr<Storyboard>> load(const std::string& name);

  const std::string& name() const { return name_; }
  Result<std::shared_ptr<ViewController>> instantiateInitialViewController();
  Result<std::shared_ptr<ViewController>> instantiateViewController(const std::string& identifier);

  // The work of ViewController::performSegue.
  std::optional<Error> performSegue(ViewController& source, const std::string& identifier, Object* sender);

  // The view of a controller made with a view-file name: the file's first
  // top-level view, built with the controller as owner. On failure a console
  // line names the error and the result is null.
  static std::shared_ptr<View> loadViewFromFile(const std::string& name, ViewController& owner);

  Storyboard(std::string name, std::shared_ptr<const nlohmann::json> file);

 private:
  const nlohmann::json* screen(const std::string& identifier) const;
  Result<std::shared_ptr<ViewController>> build(const std::string& identifier, bool awake, int depth);

  std::string name_;
  std::shared_ptr<const nlohmann::json> file_;
};

}  // namespace platform
