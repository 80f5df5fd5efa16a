/*
 * Reads a JSON interface file of screens, checks it in full on load, and then builds view
 * controllers from it when they are asked for. load() checks the screen list, that every id is
 * unique, the initial screen and each segue, then builds every screen once without waking it,
 * together with its view, using the trial controller as owner. build() makes a controller through
 * the class registry, rejects keys it does not know, attaches a view builder that reads the same
 * shared JSON later, and recursively builds a navigation controller's root screen. performSegue()
 * finds a segue on the source's screen, builds its destination, lets the source prepare, then
 * pushes or presents it.
 */
#include "platform/ui/Storyboard.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Console.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/InterfaceBuilder.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {
namespace {

using json = nlohmann::json;

// Keys of a screen entry that the storyboard reads itself; build() hands them to the decoder's
// unread-key check along with what the class read.
const std::set<std::string> kScreenKeys = {"id", "class", "view", "outlets", "segues", "rootScreen"};

}  // namespace

Storyboard::Storyboard(std::string name, std::shared_ptr<const json> file)
    : name_(std::move(name)), file_(std::move(file)) {}

Result<std::shared_ptr<Storyboard>> Storyboard::load(const std::string& name) {
  auto file = InterfaceBuilder::read(name);
  if (!file) return file.error();
  const json& root = *file.value();
  auto fail = [&](const std::string& item, const std::string& problem) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::malformed, name, item, problem);
  };
  if (!root.contains("screens") || !root["screens"].is_array()) return fail("", "no \"screens\" list");
  if (!root.value("initialScreen", json()).is_string()) return fail("", "no \"initialScreen\"");
  auto storyboard = std::make_shared<Storyboard>(name, file.value());
  // The first pass collects every id and rejects duplicates, so that the initial screen and segue
  // destinations resolve against all screens, including those that come later in the list.
  std::set<std::string> ids;
  for (const json& screen : root["screens"]) {
    if (!screen.is_object() || !screen.value("id", json()).is_string())
      return fail("screens", "a screen has no \"id\"");
    // insert() reports false on a repeat: a second screen with the id "home" fails here, named by
    // that id.
    if (!ids.insert(screen["id"].get<std::string>()).second) return fail(screen["id"], "the id is used twice");
  }
  std::string initial = root["initialScreen"].get<std::string>();
  if (ids.count(initial) == 0) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::unknownScreen, name, initial,
                                   "the first screen does not exist");
  }
  // The second pass checks each screen's segues, then builds the screen with awake false and depth
  // 0; the first error ends the whole load.
  for (const json& screen : root["screens"]) {
    std::string id = screen["id"].get<std::string>();
    for (const json& segue : screen.value("segues", json::array())) {
      if (!segue.is_object() || !segue.value("identifier", json()).is_string() ||
          !segue.value("destination", json()).is_string()) {
        return fail(id, "a segue needs an \"identifier\" and a \"destination\"");
      }
      if (ids.count(segue["destination"].get<std::string>()) == 0) {
        return InterfaceBuilder::error(InterfaceBuilder::Code::unknownScreen, name, id,
                                       "segue '" + segue["identifier"].get<std::string>() + "' leads to no screen '" +
                                           segue["destination"].get<std::string>() + "'");
      }
      // A segue with no kind counts as "show"; only "show" and "present" pass, the two cases
      // performSegue tells apart.
      std::string kind = segue.value("kind", std::string("show"));
      if (kind != "show" && kind != "present") return fail(id, "unknown segue kind '" + kind + "'");
    }
    // The trial build runs the class constructor, the property checks and any rootScreen builds,
    // but never awakeFromNib.
    auto trial = storyboard->build(id, false, 0);
    if (!trial) return trial.error();
    if (screen.contains("view")) {
      // Build the view as well, with the trial screen as its owner.
      InterfaceBuilder check(name, trial.value(), false);
      auto view =
          check.buildOne(screen["view"], id + ".view", screen.contains("outlets") ? &screen["outlets"] : nullptr);
      if (!view) return view.error();
      if (!std::dynamic_pointer_cast<View>(view.value())) return fail(id + ".view", "the screen's view is not a view");
    } else if (screen.contains("outlets")) {
      return fail(id, "outlets without a view");
    }
  }
  return storyboard;
}

// A linear search that returns a pointer into file_, which stays valid while the shared JSON
// lives; after load() ids are unique, so the first match is the only one.
const json* Storyboard::screen(const std::string& identifier) const {
  for (const json& screen : (*file_)["screens"]) {
    if (screen["id"] == identifier) return &screen;
  }
  return nullptr;
}

Result<std::shared_ptr<ViewController>> Storyboard::instantiateInitialViewController() {
  return instantiateViewController((*file_)["initialScreen"].get<std::string>());
}

Result<std::shared_ptr<ViewController>> Storyboard::instantiateViewController(const std::string& identifier) {
  return build(identifier, true, 0);
}

// The depth counts rootScreen nesting: depths 0 through 8 build, and depth 9 fails, so a cycle
// such as A rooted on B rooted on A ends in an error instead of endless recursion.
Result<std::shared_ptr<ViewController>> Storyboard::build(const std::string& identifier, bool awake, int depth) {
  const json* item = screen(identifier);
  if (item == nullptr) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::unknownScreen, name_, identifier, "no such screen");
  }
  if (depth > 8)
    return InterfaceBuilder::error(InterfaceBuilder::Code::malformed, name_, identifier, "screens nest in a loop");
  if (!item->value("class", json()).is_string()) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::malformed, name_, identifier, "no \"class\"");
  }
  std::string className = (*item)["class"].get<std::string>();
  auto constructor = ClassRegistry::shared().find(className);
  if (!constructor) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::unknownClass, name_, identifier,
                                   "unknown class '" + className + "'");
  }
  Decoder decoder(*item, name_, identifier);
  auto controller = std::dynamic_pointer_cast<ViewController>(constructor(decoder));
  if (!controller) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::badProperty, name_, identifier,
                                   "the class '" + className + "' is not a screen");
  }
  // This is checked after the cast, so a class that is not a screen is reported before any
  // property error.
  if (decoder.error())
    return InterfaceBuilder::error(InterfaceBuilder::Code::badProperty, name_, identifier, *decoder.error());
  // Of several unknown keys, only the first the result yields is named.
  auto unread = decoder.unreadKeys(kScreenKeys);
  if (!unread.empty()) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::badProperty, name_, identifier,
                                   "unknown property '" + *unread.begin() + "'");
  }
  // shared_from_this() needs the storyboard to be owned by a shared_ptr, as load() makes it; the
  // controller keeps it for its segues.
  controller->storyboard_ = shared_from_this();
  controller->storyboardScene_ = identifier;
  if (item->contains("view")) {
    std::string file = name_;
    // The closure holds the shared JSON, so `item` stays valid for as long as the closure lives;
    // each call builds a new view, and a failure is logged and yields null.
    auto source = file_;
    controller->viewSource_ = [file, source, item, identifier](ViewController& owner) -> std::shared_ptr<View> {
      InterfaceBuilder builder(file, owner.shared_from_this());
      auto view = builder.buildOne((*item)["view"], identifier + ".view",
                                   item->contains("outlets") ? &(*item)["outlets"] : nullptr);
      if (!view) {
        Console::line(view.error().description());
        return nullptr;
      }
      return std::dynamic_pointer_cast<View>(view.value());
    };
  }
  if (item->contains("rootScreen")) {
    auto navigation = std::dynamic_pointer_cast<NavigationController>(controller);
    if (!navigation || !(*item)["rootScreen"].is_string()) {
      return InterfaceBuilder::error(InterfaceBuilder::Code::malformed, name_, identifier,
                                     "\"rootScreen\" needs a navigation controller and a screen id");
    }
    // The root is built with the same awake flag and becomes the only controller on the stack
    // before the navigation controller itself wakes.
    auto root = build((*item)["rootScreen"].get<std::string>(), awake, depth + 1);
    if (!root) return root.error();
    navigation->setViewControllers({root.value()});
  }
  // Nested roots wake first, so a navigation controller's awakeFromNib sees its root already
  // awake.
  if (awake) controller->awakeFromNib();
  return controller;
}

std::optional<Error> Storyboard::performSegue(ViewController& source, const std::string& identifier, Object* sender) {
  const json* item = screen(source.storyboardScene_);
  const json* found = nullptr;
  if (item != nullptr && item->contains("segues")) {
    // The loop keeps the last match, so if two segues share an identifier, the later one is used.
    for (const json& segue : (*item)["segues"]) {
      if (segue["identifier"] == identifier) found = &segue;
    }
  }
  if (found == nullptr) {
    return InterfaceBuilder::error(InterfaceBuilder::Code::unknownScreen, name_, source.storyboardScene_,
                                   "no segue '" + identifier + "'");
  }
  auto destination = instantiateViewController((*found)["destination"].get<std::string>());
  if (!destination) return destination.error();
  // The cast holds because source is a ViewController; shared_from_this() needs source to be owned
  // by a shared_ptr.
  auto self = std::static_pointer_cast<ViewController>(source.shared_from_this());
  StoryboardSegue segue{identifier, self, destination.value()};
  source.prepareForSegue(segue, sender);
  auto navigation = source.navigationController();
  // "show" pushes only when the source sits in a navigation controller; otherwise, and for
  // "present", the destination is presented, animated, using segue.destination as it stands after
  // prepareForSegue.
  if (found->value("kind", std::string("show")) == "show" && navigation) {
    navigation->pushViewController(segue.destination, true);
  } else {
    source.present(segue.destination, true);
  }
  return std::nullopt;
}

std::shared_ptr<View> Storyboard::loadViewFromFile(const std::string& name, ViewController& owner) {
  auto objects = InterfaceFile::load(name, owner.shared_from_this());
  if (!objects) {
    Console::line(objects.error().description());
    return nullptr;
  }
  // The first View in the order the file yields its objects wins; objects that are not views are
  // skipped.
  for (const auto& object : objects.value()) {
    if (auto view = std::dynamic_pointer_cast<View>(object)) return view;
  }
  Console::line("interface file '" + name + "': no view among its objects");
  return nullptr;
}

}  // namespace platform
