/*
 * Checks that InterfaceFile::load turns a JSON interface file into live objects: properties set,
 * subviews nested, outlets connected as weak references, actions wired to their targets, and
 * awakeFromNib called after every outlet is in place. Each fixture test first writes its JSON
 * through write() into its own resource folder and then loads it by name, so a load sees only what
 * that test wrote. Broken files are checked case by case for the error's domain, code, the file
 * and item in userInfo, and a phrase of its description. The last test checks which class names
 * the shared registry resolves.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/InterfaceBuilder.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/ui/InterfaceFixture.h"

namespace ui_test {
namespace {

using platform::InterfaceFile;
using platform::Object;
using platform::Rect;

// Ids tie the file together: the panel's outlets name its subviews by id, and the button's action
// targets its parent by the id "panel".
const char* kPanelFile = R"({
  "objects": [
    {"class": "InfoPanel", "id": "panel", "frame": [0, 0, 240, 90],
     "backgroundColor": {"rgb255": [62, 92, 111], "alpha": 0.9}, "cornerRadius": 4,
     "outlets": {"lblTitle": "title", "imagePlace": "photo"},
     "subviews": [
       {"class": "Label", "id": "title", "frame": [90, 5, 145, 20], "text": "Name",
        "font": {"size": 14, "bold": true}, "textColor": "white", "numberOfLines": 2},
       {"class": "ImageView", "id": "photo", "frame": [5, 5, 80, 80], "contentMode": "scaleAspectFill",
        "clipsToBounds": true},
       {"class": "Button", "id": "direction", "frame": [200, 60, 35, 25], "title": "Go",
        "actions": [{"event": "touchUpInside", "target": "panel", "action": "pressDirection"}]}
     ]},
    {"class": "View", "id": "second", "frame": [0, 0, 10, 10]}
  ]
})";

TEST_F(InterfaceFileTest, LoadsObjectsPropertiesOutletsAndActions) {
  write("Panel", kPanelFile);
  auto loaded = InterfaceFile::load("Panel");
  // On failure the error's description is streamed into the assertion message.
  ASSERT_TRUE(loaded) << loaded.error().description();
  // The top-level objects come back in file order, so index 0 is the panel.
  ASSERT_EQ(loaded.value().size(), 2u);
  auto panel = std::dynamic_pointer_cast<InfoPanel>(loaded.value()[0]);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->frame(), (Rect{0, 0, 240, 90}));
  // rgb255 channels are scaled to 0..1: 92 becomes 92 / 255 ≈ 0.3608, compared within a tolerance
  // because the division need not be exact.
  EXPECT_NEAR(panel->backgroundColor()->green, 92 / 255.0, 1e-12);
  EXPECT_EQ(panel->backgroundColor()->alpha, 0.9);
  // The file's cornerRadius is checked on the view's layer, not on the view.
  EXPECT_EQ(panel->layer()->cornerRadius(), 4);
  ASSERT_EQ(panel->subviews().size(), 3u);

  // Outlets are weak_ptr, so each use locks first; an empty result means the outlet was never
  // connected or its object is gone.
  auto title = panel->lblTitle.lock();
  ASSERT_TRUE(title);
  // The outlet holds the very object in subviews, not a copy.
  EXPECT_EQ(title, panel->subviews()[0]);
  EXPECT_EQ(title->text(), "Name");
  EXPECT_EQ(title->font(), platform::Font::boldSystemFont(14));
  EXPECT_EQ(title->textColor(), platform::Color::whiteColor());
  EXPECT_EQ(title->numberOfLines(), 2);
  // The file never mentions user interaction, so this checks the Label default.
  EXPECT_FALSE(title->isUserInteractionEnabled());
  auto photo = panel->imagePlace.lock();
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->contentMode(), platform::ContentMode::scaleAspectFill);
  // Exactly one awakeFromNib for the panel.
  EXPECT_EQ(panel->awakeCount, 1);
  EXPECT_TRUE(panel->titleConnectedAtAwake);  // awake comes after every outlet is connected

  // The button's action reaches the panel through a touch.
  auto window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
  window->addSubview(panel);
  // The point (210, 70) lies in the button's frame [200, 60, 35, 25], which spans x 200–235 and y
  // 60–85; the panel sits at the window's origin, so panel and window points coincide.
  window->sendTouch(platform::TouchPhase::began, {210, 70}, 0);
  window->sendTouch(platform::TouchPhase::ended, {210, 70}, 0.1);
  EXPECT_EQ(panel->presses, 1);
  // The sender is the button, the third subview, compared by raw pointer.
  EXPECT_EQ(panel->lastSender, panel->subviews()[2].get());
}

TEST_F(InterfaceFileTest, OutletsAreWeakAndEachLoadBuildsNewObjects) {
  write("Panel", kPanelFile);
  auto first = InterfaceFile::load("Panel").value();
  auto second = InterfaceFile::load("Panel").value();
  // Two loads of one file give two distinct panels.
  EXPECT_NE(first[0], second[0]);
  auto panel = std::dynamic_pointer_cast<InfoPanel>(first[0]);
  ASSERT_TRUE(panel);
  auto title = panel->lblTitle.lock();
  ASSERT_TRUE(title);
  // Removing the label drops the panel's strong reference and reset drops the test's, leaving only
  // the weak outlet.
  title->removeFromSuperview();
  title.reset();
  EXPECT_EQ(panel->lblTitle.lock(), nullptr);  // the outlet did not keep the label alive
}

// "owner" as an action target or in ownerOutlets names the controller that loads the file, here an
// OwnerScreen.
TEST_F(InterfaceFileTest, OwnerOutletsAndGestureRecognisers) {
  write("DebugScreen", R"({
    "objects": [
      {"class": "View", "frame": [0, 0, 375, 667], "subviews": [
        {"class": "InfoPanel", "id": "map", "frame": [0, 0, 375, 600],
         "gestures": [{"class": "LongPressGestureRecognizer", "minimumPressDuration": 0.8,
                       "target": "owner", "action": "longTap"}]},
        {"class": "Button", "frame": [330, 620, 40, 40], "actions": [{"target": "owner", "action": "close"}]}
      ]}
    ],
    "ownerOutlets": {"panel": "map"}
  })");
  // The constructor's argument names the interface file the controller loads its view from.
  auto screen = Object::make<OwnerScreen>("DebugScreen");
  auto window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  // panelAtLoad is set in viewDidLoad, so this shows owner outlets are connected before
  // viewDidLoad runs.
  EXPECT_TRUE(screen->panelAtLoad);
  auto map = screen->panel.lock();
  ASSERT_TRUE(map);
  ASSERT_EQ(map->gestureRecognizers().size(), 1u);
  auto press = std::dynamic_pointer_cast<platform::LongPressGestureRecognizer>(map->gestureRecognizers()[0]);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->minimumPressDuration(), 0.8);

  // The press starts at time 0 and time moves on 1.0, past the 0.8 minimum, before release;
  // longTap records the recognizer's state as an int on each call, and two calls are expected.
  window->sendTouch(platform::TouchPhase::began, {100, 100}, 0);
  advance(1.0);
  window->sendTouch(platform::TouchPhase::ended, {100, 100}, 1.0);
  EXPECT_EQ(screen->states, (std::vector<int>{1, 3}));
  // (350, 640) falls in the button's frame [330, 620, 40, 40]; its action entry names no event,
  // yet this tap fires close.
  window->sendTouch(platform::TouchPhase::began, {350, 640}, 2);
  window->sendTouch(platform::TouchPhase::ended, {350, 640}, 2.1);
  EXPECT_EQ(screen->closes, 1);
}

// One malformed interface file and the error its load must give.
struct BrokenCase {
  const char* name;
  const char* file;  // null: no file at all
  // The expected error code.
  int code;
  const char* item;    // the item the error names ("" for the file as a whole)
  const char* phrase;  // part of the description
};

// A file whose one object holds `depth` views, each the only subview of the one before.
std::string nestedViews(int depth) {
  // For depth 2 this gives {"objects": [{"class": "View", "subviews": [{"class": "View",
  // "subviews": []}]}]}; depth 0 gives an empty objects list.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"class": "View", "subviews": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(InterfaceFileTest, BrokenFilesGiveErrorsNamingFileAndItem) {
  // kMaxNesting + 1 levels still load (checked below), so this is one level past the limit.
  const std::string deepViews = nestedViews(platform::InterfaceBuilder::kMaxNesting + 2);
  // Two thousand levels are refused while the JSON is parsed, so the error is "not valid JSON"
  // rather than the nesting check.
  const std::string deeperThanJson = nestedViews(2000);
  // Codes by kind, as these cases use them: 1 no file, 2 bad JSON or bad structure, 3 unknown
  // class, 4 bad property, 5 outlet problems, 6 unknown action.
  const BrokenCase cases[] = {
      {"missing file", nullptr, 1, "", "no such file"},
      {"not JSON", "{\"objects\": [", 2, "", "not valid JSON"},
      {"no objects", "{\"things\": []}", 2, "", "unknown key 'things'"},
      {"unknown class", R"({"objects": [{"class": "Nonsense", "id": "a"}]})", 3, "a", "unknown class 'Nonsense'"},
      {"bad property value", R"({"objects": [{"class": "Label", "id": "t", "frame": [1, 2]}]})", 4, "t",
       "property 'frame'"},
      {"unknown property", R"({"objects": [{"class": "View", "id": "v", "colour": "red"}]})", 4, "v",
       "unknown property 'colour'"},
      {"outlet naming no field", R"({"objects": [{"class": "InfoPanel", "id": "p", "outlets": {"lblNothing": "p"}}]})",
       5, "p", "no outlet named 'lblNothing'"},
      {"outlet to a missing object",
       R"({"objects": [{"class": "InfoPanel", "id": "p", "outlets": {"lblTitle": "ghost"}}]})", 5, "p",
       "names no object 'ghost'"},
      {"outlet of the wrong kind", R"({"objects": [{"class": "InfoPanel", "id": "p", "outlets": {"lblTitle": "p"}}]})",
       5, "p", "cannot hold 'p'"},
      {"owner outlet without owner", R"({"objects": [{"class": "View", "id": "v"}], "ownerOutlets": {"x": "v"}})", 5,
       "owner", "no owner"},
      {"unknown action",
       R"({"objects": [{"class": "InfoPanel", "id": "p", "subviews": [
           {"class": "Button", "id": "b", "actions": [{"target": "p", "action": "fly"}]}]}]})",
       6, "b", "no action 'fly'"},
      {"subview that is no view",
       R"({"objects": [{"class": "View", "id": "v", "subviews": [{"class": "LongPressGestureRecognizer"}]}]})", 2, "v",
       "is not a view"},
      {"subviews nested too deeply", deepViews.c_str(), 2, "", "nested too deeply"},
      {"subviews nested deeper than JSON may be", deeperThanJson.c_str(), 2, "", "not valid JSON"},
  };
  write("Nested", nestedViews(platform::InterfaceBuilder::kMaxNesting + 1));
  EXPECT_TRUE(InterfaceFile::load("Nested")) << "the deepest nesting allowed";
  for (const auto& c : cases) {
    // Each case gets its own name from its index, Broken0, Broken1 and so on, so no case reads
    // another's file.
    std::string name = std::string("Broken") + std::to_string(&c - cases);
    // A null file writes nothing, so the fresh folder holds no file of that name.
    if (c.file != nullptr) write(name, c.file);
    auto loaded = InterfaceFile::load(name);
    ASSERT_FALSE(loaded) << c.name;
    const auto& error = loaded.error();
    EXPECT_EQ(error.domain, "InterfaceFile") << c.name;
    EXPECT_EQ(error.code, c.code) << c.name << ": " << error.description();
    EXPECT_EQ(error.userInfo.at("file"), name) << c.name;
    // An empty item means the error names the file as a whole, so only the file entry is checked.
    if (*c.item != 0) {
      EXPECT_EQ(error.userInfo.at("item"), c.item) << c.name << ": " << error.description();
    }
    EXPECT_NE(error.description().find(c.phrase), std::string::npos) << c.name << ": " << error.description();
    // The description must also name the file, besides userInfo.
    EXPECT_NE(error.description().find(name), std::string::npos) << c.name;
  }
}

TEST_F(InterfaceFileTest, AControllerWhoseViewFileIsBrokenGetsAPlainViewAndALine) {
  write("Broken", R"({"objects": [{"class": "Nonsense"}]})");
  // The capture collects console lines while it lives, so the loader's complaint can be read back.
  platform::ConsoleCapture console;
  auto screen = Object::make<OwnerScreen>("Broken");
  ASSERT_TRUE(screen->view());
  // A broken view file still gives the controller a view and logs exactly one line, naming the
  // cause.
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("unknown class 'Nonsense'"), std::string::npos);
}

// Toolkit class names must resolve; names from a layer above the toolkit must not.
TEST(ClassRegistry, KnowsOnlyTheToolkitsOwnClassesUntilALayerAboveRegistersItsOwn) {
  const auto& registry = platform::ClassRegistry::shared();
  for (const char* name : {"View", "Label", "Button", "ImageView", "CollectionView", "CollectionViewCell",
                           "LongPressGestureRecognizer", "ViewController", "NavigationController"}) {
    EXPECT_TRUE(registry.find(name)) << name;
  }
  for (const char* name : {"MapView", "AnnotationMapView", "StarRatingView"}) {
    EXPECT_FALSE(registry.find(name)) << name;
  }
}

}  // namespace
}  // namespace ui_test
