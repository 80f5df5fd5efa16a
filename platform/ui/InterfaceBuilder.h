#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Error.h"
#include "platform/core/Result.h"
#include "platform/ui/Object.h"

namespace platform {

// Builds the objects of one interface file (or of one screen or cell of the
// main file): constructs each item through the class registry, adds subviews,
// gesture recognisers and cell prototypes, connects outlets and actions once
// everything is built, then sends awakeFromNib to every object it built.
// Every failure is an error naming the file and the item.
class InterfaceBuilder {
 public:
  // Error codes of domain "InterfaceFile".
  enum Code {
    missingFile = 1,
    malformed = 2,
    unknownClass = 3,
    badProperty = 4,
    brokenOutlet = 5,
    brokenAction = 6,
    unknownScreen = 7,
  };
  // Deepest chain of subviews, gestures or cells below a top-level item; a
  // deeper file is malformed (real screens need a dozen levels).
  static constexpr int kMaxNesting = 64;

  static Error error(Code code, const std::string& file, const std::string& item, const std::string& problem);
  // The parsed file `name`.json of the main bundle.
  static Result<std::shared_ptr<const nlohmann::json>> read(const std::string& name);

  InterfaceBuilder(std::string fileName, std::shared_ptr<Object> owner, bool awake = true);

  // Builds `items` (an array of items) as top-level objects. Outlets named
  // in `ownerOutlets` (outlet name to item id) connect the owner.
  Result<std::vector<std::shared_ptr<Object>>> buildAll(const nlohmann::json& items, const std::string& path,
                                                        const nlohmann::json* ownerOutlets = nullptr);
  // Builds one item as the only top-level object.
  Result<std::shared_ptr<Object>> buildOne(const nlohmann::json& item, const std::string& path,
                                           const nlohmann::json* ownerOutlets = nullptr);

 private:
  struct Outlet {
    std::shared_ptr<Object> source;
    std::string sourceName;
    std::string outlet;
    std::string target;
  };
  struct Action {
    std::shared_ptr<Object> sender;
    std::string senderName;
    std::string event;  // empty for a gesture recogniser
    std::string target;
    std::string action;
  };

  Result<std::shared_ptr<Object>> build(const nlohmann::json& item, const std::string& path);
  std::optional<Error> addChildren(const std::shared_ptr<Object>& object, const nlohmann::json& item,
                                   const std::string& name);
  std::optional<Error> collectConnections(const std::shared_ptr<Object>& object, const nlohmann::json& item,
                                          const std::string& name);
  std::optional<Error> connect(const nlohmann::json* ownerOutlets);
  std::shared_ptr<Object> lookup(const std::string& id) const;
  Error fail(Code code, const std::string& item, const std::string& problem) const;

  std::string fileName_;
  std::shared_ptr<Object> owner_;
  bool awake_;
  std::map<std::string, std::shared_ptr<Object>> ids_;
  std::vector<std::shared_ptr<Object>> built_;
  std::vector<Outlet> outlets_;
  std::vector<Action> actions_;
  int depth_ = 0;  // items being built, the current one included
};

}  // namespace platform
