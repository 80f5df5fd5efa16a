/*
 * Drives a storyboard end to end: a main file lists screens by id, the application launches the
 * initial screen, and segues move between screens. GridScreen is the home screen's controller and
 * serves as data source and flow-layout delegate of its collection view through outlets naming
 * "owner"; choosing an item stores its index and performs "mapView", whose prepareForSegue hands
 * that index to the destination. StoryboardTest adds GridScreen to the fixture's classes and
 * resets the shared application after each test. Broken main files are loaded through
 * Storyboard::load and checked for error code and a phrase.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/ui/InterfaceFixture.h"

namespace ui_test {
namespace {

using platform::Object;

class GridScreen : public platform::ViewController,
                   public platform::CollectionViewDataSource,
                   public platform::CollectionViewDelegateFlowLayout {
 public:
  using ViewController::ViewController;
  void outlets(platform::OutletTable& table) override {
    ViewController::outlets(table);
    table.add("collectionView", collectionView);
  }
  // Always 12 items, whatever section is asked for.
  int collectionViewNumberOfItemsInSection(platform::CollectionView&, int) override { return 12; }
  std::shared_ptr<platform::CollectionViewCell> collectionViewCellForItemAt(
      platform::CollectionView& view, const platform::IndexPath& indexPath) override {
    // The cell comes from the prototype with reuse identifier "Cell"; if it is no GridCell the
    // cast yields null and null is returned.
    auto cell = std::dynamic_pointer_cast<GridCell>(view.dequeueReusableCell("Cell", indexPath));
    if (cell && cell->lblTitle.lock()) cell->lblTitle.lock()->setText("Item " + std::to_string(indexPath.item));
    return cell;
  }
  std::optional<platform::Size> collectionViewLayoutSizeForItemAt(platform::CollectionView&,
                                                                  platform::CollectionViewLayout&,
                                                                  const platform::IndexPath&) override {
    // Every item is a square of 305 / 3 ≈ 101.67 points; with 10-point insets and spacing, three
    // fit across 375 (305 + 20 + 20 = 345), and four rows with 20-point line spacing take about
    // 487 of the 623 points, so all 12 can be visible at once.
    return platform::Size{(375.0 - 70.0) / 3.0, (375.0 - 70.0) / 3.0};
  }
  void collectionViewDidSelectItemAt(platform::CollectionView&, const platform::IndexPath& indexPath) override {
    chosen = indexPath.item;
    // The segue's result is kept so the test can check it gave no error.
    segueError = performSegue("mapView", nullptr);
  }
  void prepareForSegue(platform::StoryboardSegue& segue, platform::Object*) override {
    // Only an OwnerScreen destination is handed the chosen item; any other is left alone.
    if (auto map = std::dynamic_pointer_cast<OwnerScreen>(segue.destination)) {
      map->handedOver = "item " + std::to_string(chosen);
    }
  }

  std::weak_ptr<platform::CollectionView> collectionView;
  // -1 until an item is chosen.
  int chosen = -1;
  std::optional<platform::Error> segueError;
};

// "nav" is the initial screen and holds "home" as its root; "owner" in the grid's outlets resolves
// to home's GridScreen, and "cells" gives the prototype that dequeueReusableCell("Cell") builds
// from.
const char* kMainFile = R"({
  "initialScreen": "nav",
  "screens": [
    {"id": "nav", "class": "NavigationController", "rootScreen": "home"},
    {"id": "home", "class": "GridScreen", "title": "Places",
     "view": {"class": "View", "frame": [0, 0, 375, 623], "subviews": [
       {"class": "CollectionView", "id": "grid", "frame": [0, 0, 375, 623], "autoresizingMask": 18,
        "sectionInset": [10, 10, 10, 10], "minimumInteritemSpacing": 10, "minimumLineSpacing": 20,
        "outlets": {"dataSource": "owner", "delegate": "owner"},
        "cells": [{"class": "GridCell", "reuseIdentifier": "Cell", "frame": [0, 0, 100, 100],
                   "subviews": [{"class": "Label", "id": "cellTitle", "frame": [0, 70, 100, 30]}],
                   "outlets": {"lblTitle": "cellTitle"}}]}]},
     "outlets": {"collectionView": "grid"},
     "segues": [{"identifier": "mapView", "destination": "map", "kind": "show"}]},
    {"id": "map", "class": "OwnerScreen", "title": "Map",
     "view": {"class": "InfoPanel", "id": "root", "frame": [0, 0, 375, 623]},
     "outlets": {"panel": "root"},
     "segues": [{"identifier": "direction", "destination": "detail"}]},
    {"id": "detail", "class": "OwnerScreen", "title": "Direction"}
  ]
})";

class StoryboardTest : public InterfaceFileTest {
 protected:
  void SetUp() override {
    InterfaceFileTest::SetUp();
    // Added on top of the fixture's classes before any storyboard names GridScreen.
    platform::ClassRegistry::shared().add<GridScreen>("GridScreen");
  }
  void TearDown() override {
    // The application is shared, so it is reset before the next test launches it again.
    platform::Application::shared().reset();
    InterfaceFileTest::TearDown();
  }
};

TEST_F(StoryboardTest, MainFileGivesTheFirstScreenAndSeguesBetweenScreens) {
  write("Main", kMainFile);
  platform::Application::Configuration configuration;
  configuration.mainInterfaceFile = "Main";
  auto& app = platform::Application::shared();
  auto error = app.launch(nullptr, {}, configuration);
  ASSERT_FALSE(error) << error->description();
  // Draining runs the work the launch queued, so the window and screens exist below.
  loop().drain();

  auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(app.keyWindow()->rootViewController());
  ASSERT_TRUE(navigation);
  auto home = std::dynamic_pointer_cast<GridScreen>(navigation->topViewController());
  ASSERT_TRUE(home);
  EXPECT_EQ(home->title(), "Places");
  // The navigation title label follows the top screen's title.
  EXPECT_EQ(navigation->titleLabel()->text(), "Places");
  auto grid = home->collectionView.lock();
  ASSERT_TRUE(grid);
  // Compared through the data-source base pointer, since GridScreen derives from several bases.
  EXPECT_EQ(grid->dataSource().get(), static_cast<platform::CollectionViewDataSource*>(home.get()));
  ASSERT_EQ(grid->visibleCells().size(), 12u);
  // Section 0, item 4; its label was set by collectionViewCellForItemAt.
  auto cell = std::dynamic_pointer_cast<GridCell>(grid->cellForItemAt({0, 4}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "Cell");
  EXPECT_EQ(cell->lblTitle.lock()->text(), "Item 4");

  // Choosing a cell performs "mapView": prepared, then pushed.
  platform::Rect frame = grid->collectionViewLayout()->frameForItem({0, 4}).value();
  // The cell's centre converted into window coordinates, where sendTouch takes its points.
  platform::Point at = grid->convertPointTo(frame.center(), nullptr);
  app.keyWindow()->sendTouch(platform::TouchPhase::began, at, 0);
  app.keyWindow()->sendTouch(platform::TouchPhase::ended, at, 0.1);
  // The push is animated, so time must pass before the map is on top.
  advance(platform::ViewController::kTransitionDuration);
  EXPECT_FALSE(home->segueError);
  auto map = std::dynamic_pointer_cast<OwnerScreen>(navigation->topViewController());
  ASSERT_TRUE(map);
  // "item 4" shows prepareForSegue ran on home before the map was shown.
  EXPECT_EQ(map->handedOver, "item 4");
  EXPECT_TRUE(map->panelAtLoad);
  EXPECT_EQ(navigation->titleLabel()->text(), "Map");

  // A successful performSegue returns no error.
  EXPECT_FALSE(map->performSegue("direction", nullptr));
  advance(platform::ViewController::kTransitionDuration);
  // Only "direction" is recorded, so arriving by "mapView" called no prepareForSegue on the map.
  EXPECT_EQ(map->prepared, (std::vector<std::string>{"direction"}));
  EXPECT_EQ(navigation->topViewController()->title(), "Direction");

  // An identifier the screen does not have gives error 7 at once.
  auto unknown = map->performSegue("nowhere", nullptr);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->code, 7);
  EXPECT_NE(unknown->description().find("no segue 'nowhere'"), std::string::npos);
}

TEST_F(StoryboardTest, BrokenMainFilesGiveErrors) {
  struct Case {
    const char* name;
    const char* file;
    int code;
    const char* phrase;
  };
  const Case cases[] = {
      {"unknown first screen", R"({"initialScreen": "x", "screens": [{"id": "a", "class": "ViewController"}]})", 7,
       "first screen does not exist"},
      {"segue to nowhere",
       R"({"initialScreen": "a", "screens": [{"id": "a", "class": "ViewController",
           "segues": [{"identifier": "mapView", "destination": "b"}]}]})",
       7, "segue 'mapView' leads to no screen 'b'"},
      {"unknown screen class", R"({"initialScreen": "a", "screens": [{"id": "a", "class": "Nope"}]})", 3,
       "unknown class 'Nope'"},
      {"bad property in a screen's view",
       R"({"initialScreen": "a", "screens": [{"id": "a", "class": "ViewController",
           "view": {"class": "View", "alpha": "half"}}]})",
       4, "property 'alpha'"},
      {"broken cell prototype",
       R"({"initialScreen": "a", "screens": [{"id": "a", "class": "ViewController",
           "view": {"class": "CollectionView", "cells": [{"class": "GridCell", "reuseIdentifier": "Cell",
                    "outlets": {"lblTitle": "missing"}}]}}]})",
       5, "names no object 'missing'"},
      {"screen outlet naming no field",
       R"({"initialScreen": "a", "screens": [{"id": "a", "class": "OwnerScreen",
           "view": {"class": "View", "id": "v"}, "outlets": {"mapView": "v"}}]})",
       5, "no outlet named 'mapView'"},
  };
  // Every case overwrites the same "Main" file before loading it.
  for (const auto& c : cases) {
    write("Main", c.file);
    auto storyboard = platform::Storyboard::load("Main");
    ASSERT_FALSE(storyboard) << c.name;
    EXPECT_EQ(storyboard.error().code, c.code) << c.name << ": " << storyboard.error().description();
    EXPECT_NE(storyboard.error().description().find(c.phrase), std::string::npos)
        << c.name << ": " << storyboard.error().description();
  }
  // Launching with a main file that does not exist fails with code 1, as a missing interface file
  // does.
  platform::Application::Configuration configuration;
  configuration.mainInterfaceFile = "Missing";
  auto error = platform::Application::shared().launch(nullptr, {}, configuration);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 1);
}

}  // namespace
}  // namespace ui_test
