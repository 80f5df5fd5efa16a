/*
 * Turns parsed JSON items into objects in two phases: build recursively constructs each item
 * through the class registry, attaches its subviews, gesture recognisers and cell prototypes, and
 * records ids, outlets and actions; connect then resolves those records against the ids and the
 * owner, wires them and sends awakeFromNib. buildAll and buildOne call connect only after every
 * item is built, so an outlet or action may name an id that appears later in the file. The first
 * failure returns at once, before any awakeFromNib is sent.
 */
#include "platform/ui/InterfaceBuilder.h"

#include <set>

#include "platform/core/BoundedFile.h"
#include "platform/core/ResourceBundle.h"
#include "platform/json/JsonSerialization.h"
#include "platform/ui/ActionTable.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/OutletTable.h"
#include "platform/ui/View.h"

namespace platform {
namespace {

using json = nlohmann::json;

// These are keys the builder reads itself, so unreadKeys skips them when it looks for properties
// the object's decoder left unread.
const std::set<std::string> kStructuralKeys = {"id",      "class",   "subviews", "gestures",        "cells",
                                               "outlets", "actions", "target",   "reuseIdentifier", "action"};

// Only these three names are accepted; any other text, the empty one included, gives nullopt and
// fails the action.
std::optional<ControlEvent> controlEvent(const std::string& name) {
  if (name == "touchUpInside") return ControlEvent::touchUpInside;
  if (name == "touchDown") return ControlEvent::touchDown;
  if (name == "touchUpOutside") return ControlEvent::touchUpOutside;
  return std::nullopt;
}

}  // namespace

// For file "main" and item "header" the description reads "interface file 'main', item 'header':
// problem"; an empty item drops both the item part and the "item" userInfo key.
Error InterfaceBuilder::error(Code code, const std::string& file, const std::string& item, const std::string& problem) {
  Error result{InterfaceFile::kErrorDomain, code, {}};
  result.userInfo["file"] = file;
  if (!item.empty()) result.userInfo["item"] = item;
  std::string where = "interface file '" + file + "'" + (item.empty() ? "" : ", item '" + item + "'");
  result.userInfo[Error::kDescriptionKey] = where + ": " + problem;
  return result;
}

// A resource that is not found and a file that cannot be read both give missingFile; JSON that
// does not parse, or whose root is not an object, gives malformed.
Result<std::shared_ptr<const json>> InterfaceBuilder::read(const std::string& name) {
  auto path = ResourceBundle::main().pathForResource(name, "json");
  if (!path) return error(Code::missingFile, name, "", "no such file in the resources");
  const auto text = readBoundedFile(*path);
  if (!text) return error(Code::missingFile, name, "", "the file " + text.error().description());
  auto parsed = parseJson(text.value());
  if (!parsed) return error(Code::malformed, name, "", jsonProblem(parsed.error()));
  if (!parsed.value().is_object()) return error(Code::malformed, name, "", "the file is not a JSON object");
  return std::shared_ptr<const json>(std::make_shared<json>(std::move(parsed).value()));
}

InterfaceBuilder::InterfaceBuilder(std::string fileName, std::shared_ptr<Object> owner, bool awake)
    : fileName_(std::move(fileName)), owner_(std::move(owner)), awake_(awake) {}

Error InterfaceBuilder::fail(Code code, const std::string& item, const std::string& problem) const {
  return error(code, fileName_, item, problem);
}

// Items without an id are named by position, so the third one is "objects[2]" and its first
// subview is "objects[2].subviews[0]". The first failing item ends the list.
Result<std::vector<std::shared_ptr<Object>>> InterfaceBuilder::buildAll(const json& items, const std::string& path,
                                                                        const json* ownerOutlets) {
  if (!items.is_array()) return fail(Code::malformed, path, "expected a list of objects");
  std::vector<std::shared_ptr<Object>> top;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto object = build(items[i], path + "[" + std::to_string(i) + "]");
    if (!object) return object.error();
    top.push_back(object.value());
  }
  // Connecting waits until every item is built, so the ids of later items are already known.
  if (auto problem = connect(ownerOutlets)) return *problem;
  return top;
}

Result<std::shared_ptr<Object>> InterfaceBuilder::buildOne(const json& item, const std::string& path,
                                                           const json* ownerOutlets) {
  auto object = build(item, path);
  if (!object) return object.error();
  if (auto problem = connect(ownerOutlets)) return *problem;
  return object.value();
}

Result<std::shared_ptr<Object>> InterfaceBuilder::build(const json& item, const std::string& path) {
  // Level raises depth_ for this call and lowers it on every return, early failures included, so
  // sibling items start at the same depth.
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    ~Level() { --depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
  } level(depth_);
  // A top-level item runs at depth 1, so this check allows it plus kMaxNesting levels below it:
  // depth 65 passes and depth 66 fails.
  if (depth_ > kMaxNesting + 1) return fail(Code::malformed, path, "items are nested too deeply");
  if (!item.is_object()) return fail(Code::malformed, path, "expected an object");
  std::string name = path;
  // An id replaces the positional name in errors and in the paths of children. "owner" is reserved
  // for the file's owner, and each id may appear only once per builder.
  if (item.contains("id")) {
    if (!item["id"].is_string() || item["id"].get<std::string>().empty()) {
      return fail(Code::malformed, path, "\"id\" must be a non-empty text");
    }
    name = item["id"].get<std::string>();
    if (name == "owner" || ids_.count(name) != 0) return fail(Code::malformed, name, "the id is used twice");
  }
  if (!item.contains("class") || !item["class"].is_string()) return fail(Code::malformed, name, "no \"class\"");
  std::string className = item["class"].get<std::string>();
  auto constructor = ClassRegistry::shared().find(className);
  if (!constructor) return fail(Code::unknownClass, name, "unknown class '" + className + "'");

  // A constructor that returns null, a decoder error, or any non-structural key left unread fails
  // the item, so a misspelt property is reported instead of being ignored.
  Decoder decoder(item, fileName_, name);
  auto object = constructor(decoder);
  if (!object) return fail(Code::badProperty, name, "the class '" + className + "' could not be built");
  if (decoder.error()) return fail(Code::badProperty, name, *decoder.error());
  auto unread = decoder.unreadKeys(kStructuralKeys);
  if (!unread.empty()) return fail(Code::badProperty, name, "unknown property '" + *unread.begin() + "'");

  // The object is recorded only after it is constructed. It is pushed to built_ before its
  // children are built, so awakeFromNib later reaches parents before their subviews.
  if (item.contains("id")) ids_[name] = object;
  built_.push_back(object);
  if (auto problem = addChildren(object, item, name)) return *problem;
  if (auto problem = collectConnections(object, item, name)) return *problem;
  return object;
}

// A non-view item may carry none of the three child lists, and for a view each one must be an
// array. Children go through build, so they share this builder's ids, depth count and connection
// lists.
std::optional<Error> InterfaceBuilder::addChildren(const std::shared_ptr<Object>& object, const json& item,
                                                   const std::string& name) {
  auto view = std::dynamic_pointer_cast<View>(object);
  for (const char* key : {"subviews", "gestures", "cells"}) {
    if (item.contains(key) && (!view || !item[key].is_array())) {
      return fail(Code::malformed, name, std::string("\"") + key + "\" needs a view and a list");
    }
  }
  if (!view) return std::nullopt;
  if (item.contains("subviews")) {
    const json& subviews = item["subviews"];
    for (std::size_t i = 0; i < subviews.size(); ++i) {
      auto child = build(subviews[i], name + ".subviews[" + std::to_string(i) + "]");
      if (!child) return child.error();
      auto childView = std::dynamic_pointer_cast<View>(child.value());
      if (!childView) return fail(Code::malformed, name, "subview " + std::to_string(i) + " is not a view");
      view->addSubview(childView);
    }
  }
  if (item.contains("gestures")) {
    const json& gestures = item["gestures"];
    for (std::size_t i = 0; i < gestures.size(); ++i) {
      std::string gestureName = name + ".gestures[" + std::to_string(i) + "]";
      auto gesture = build(gestures[i], gestureName);
      if (!gesture) return gesture.error();
      auto recognizer = std::dynamic_pointer_cast<GestureRecognizer>(gesture.value());
      if (!recognizer) return fail(Code::malformed, gestureName, "not a gesture recogniser");
      view->addGestureRecognizer(recognizer);
      // A missing "target" reads as JSON null and fails the text check. A gesture's action is
      // recorded with an empty event, which connect takes to mean that the sender is a gesture
      // recogniser.
      const json& g = gestures[i];
      if (g.contains("action")) {
        if (!g["action"].is_string() || !g.value("target", json()).is_string()) {
          return fail(Code::brokenAction, gestureName, "\"target\" and \"action\" must be texts");
        }
        actions_.push_back(
            {recognizer, gestureName, "", g["target"].get<std::string>(), g["action"].get<std::string>()});
      }
    }
  }
  if (item.contains("cells")) {
    auto collection = std::dynamic_pointer_cast<CollectionView>(view);
    if (!collection) return fail(Code::malformed, name, "only a collection view has cell prototypes");
    for (const json& cell : item["cells"]) {
      if (!cell.is_object() || !cell.value("reuseIdentifier", json()).is_string()) {
        return fail(Code::malformed, name, "a cell prototype needs a \"reuseIdentifier\"");
      }
      std::string identifier = cell["reuseIdentifier"].get<std::string>();
      std::string cellPath = name + ".cells." + identifier;
      // The prototype JSON is copied into shared ownership so that the registered factory can
      // rebuild cells after the file's tree is gone.
      auto prototype = std::make_shared<json>(cell);
      // Built once now, so a broken prototype fails the load and not a later dequeue.
      InterfaceBuilder check(fileName_, owner_, false);
      // The trial runs on a separate builder that sends no awakeFromNib, and its objects are
      // dropped once checked.
      auto trial = check.buildOne(*prototype, cellPath);
      if (!trial) return trial.error();
      if (!std::dynamic_pointer_cast<CollectionViewCell>(trial.value())) {
        return fail(Code::malformed, cellPath, "a cell prototype must be a collection view cell");
      }
      // The factory holds the owner only weakly. If the owner is gone at dequeue, any outlet or
      // action naming "owner" fails, and the factory returns null, as it does for any failed build
      // or a result that is not a cell.
      std::weak_ptr<Object> owner = owner_;
      collection->registerCell(identifier, [file = fileName_, owner, prototype, cellPath] {
        InterfaceBuilder builder(file, owner.lock());
        auto cellObject = builder.buildOne(*prototype, cellPath);
        return cellObject ? std::dynamic_pointer_cast<CollectionViewCell>(cellObject.value()) : nullptr;
      });
    }
  }
  return std::nullopt;
}

// Connections are only recorded here and resolved in connect. Outlet targets must be texts;
// actions need a Control sender and a list whose entries each have a text target and a text
// action.
std::optional<Error> InterfaceBuilder::collectConnections(const std::shared_ptr<Object>& object, const json& item,
                                                          const std::string& name) {
  if (item.contains("outlets")) {
    const json& outlets = item["outlets"];
    if (!outlets.is_object()) return fail(Code::brokenOutlet, name, "\"outlets\" must map outlet names to ids");
    for (const auto& [outlet, target] : outlets.items()) {
      if (!target.is_string()) return fail(Code::brokenOutlet, name, "outlet '" + outlet + "' must name an id");
      outlets_.push_back({object, name, outlet, target.get<std::string>()});
    }
  }
  if (item.contains("actions")) {
    const json& actions = item["actions"];
    if (!actions.is_array() || !std::dynamic_pointer_cast<Control>(object)) {
      return fail(Code::brokenAction, name, "\"actions\" needs a control and a list");
    }
    for (const json& action : actions) {
      if (!action.is_object() || !action.value("target", json()).is_string() ||
          !action.value("action", json()).is_string()) {
        return fail(Code::brokenAction, name, "an action needs a \"target\" and an \"action\"");
      }
      // A missing event defaults to touchUpInside. A present event that is not text becomes the
      // empty string, which controlEvent rejects, so "event": 3 fails as unknown event ''. This
      // keeps the empty event for gesture recognisers only.
      std::string event = action.value("event", json("touchUpInside")).is_string()
                              ? action.value("event", std::string("touchUpInside"))
                              : std::string();
      if (!controlEvent(event)) return fail(Code::brokenAction, name, "unknown event '" + event + "'");
      actions_.push_back(
          {object, name, event, action["target"].get<std::string>(), action["action"].get<std::string>()});
    }
  }
  return std::nullopt;
}

// "owner" resolves to owner_ even when that is null, so an outlet or action naming it then fails
// as naming no object.
std::shared_ptr<Object> InterfaceBuilder::lookup(const std::string& id) const {
  if (id == "owner") return owner_;
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

// Owner outlets are appended to the collected ones so that every outlet is checked the same way.
// Owner outlets without an owner fail before any lookup.
std::optional<Error> InterfaceBuilder::connect(const json* ownerOutlets) {
  if (ownerOutlets != nullptr) {
    if (!ownerOutlets->is_object())
      return fail(Code::brokenOutlet, "owner", "\"outlets\" must map outlet names to ids");
    if (!owner_) return fail(Code::brokenOutlet, "owner", "the file has outlets of its owner but no owner was given");
    for (const auto& [outlet, target] : ownerOutlets->items()) {
      if (!target.is_string()) return fail(Code::brokenOutlet, "owner", "outlet '" + outlet + "' must name an id");
      outlets_.push_back({owner_, "owner", outlet, target.get<std::string>()});
    }
  }
  for (const auto& outlet : outlets_) {
    auto target = lookup(outlet.target);
    if (!target)
      return fail(Code::brokenOutlet, outlet.sourceName,
                  "outlet '" + outlet.outlet + "' names no object '" + outlet.target + "'");
    OutletTable table;
    outlet.source->outlets(table);
    // The source lists its outlets into a fresh table. An unknown outlet name and a target the
    // outlet cannot hold are reported as separate errors.
    if (!table.contains(outlet.outlet))
      return fail(Code::brokenOutlet, outlet.sourceName, "no outlet named '" + outlet.outlet + "'");
    if (!table.connect(outlet.outlet, target)) {
      return fail(Code::brokenOutlet, outlet.sourceName,
                  "outlet '" + outlet.outlet + "' cannot hold '" + outlet.target + "'");
    }
  }
  for (const auto& action : actions_) {
    auto target = lookup(action.target);
    if (!target)
      return fail(Code::brokenAction, action.senderName, "action target '" + action.target + "' is no object");
    ActionTable table;
    // The action method is looked up on the target's table, not on the sender's.
    target->actions(table);
    const ActionTable::Action* method = table.find(action.action);
    if (method == nullptr) {
      return fail(Code::brokenAction, action.senderName,
                  "'" + action.target + "' has no action '" + action.action + "'");
    }
    // The static casts rest on earlier checks: an empty event is recorded only for a
    // GestureRecognizer, and a non-empty one only for a Control whose event controlEvent accepts.
    if (action.event.empty()) {
      std::static_pointer_cast<GestureRecognizer>(action.sender)->addTarget(target, *method);
    } else {
      std::static_pointer_cast<Control>(action.sender)->addTarget(target, *method, *controlEvent(action.event));
    }
  }
  // This is reached only after every outlet and action has connected; the cell trial builder turns
  // it off.
  if (awake_) {
    for (const auto& object : built_) object->awakeFromNib();
  }
  return std::nullopt;
}

}  // namespace platform
