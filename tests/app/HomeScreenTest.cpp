/*
 * Launches the app on a headless host from the Main interface file and checks its home screen.
 * SetUp registers the app classes before launch, then takes the navigation controller at the root
 * of the key window, the home screen on top of it and the home screen's grid. The tests check
 * twelve category cells with their titles and icons, the grid's style and cell sizes in both
 * orientations, and that tapping a cell pushes a map screen carrying that category's key and
 * title.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screens/AppClasses.h"
#include "app/screens/HomeCell.h"
#include "app/screens/HomeViewController.h"
#include "app/screens/ViewController.h"
#include "platform/render/HeadlessHost.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/app/Outlets.h"

using testing_support::connected;

namespace {

using platform::IndexPath;

// The key and title of each category, in the order the grid must show them.
const std::vector<std::pair<std::string, std::string>> kCategories = {
    {"cafe", "Cafe"},
    {"hospital", "Hospital"},
    {"supermarket", "Super Market"},
    {"school", "School"},
    {"amusement_park", "Amusement Park"},
    {"bank", "Banks"},
    {"pharmacy", "Pharmacy"},
    {"restaurant", "Restaurants"},
    {"bicycle_store", "Bicycle Store"},
    {"bus_station", "Bus Station"},
    {"car_rental", "Car Rental"},
    {"gas_station", "Gas Station"},
};

// The app launched from its main interface file on a 375 x 667 screen.
class HomeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // This is done before launch, which loads the interface file.
    app::registerAppClasses();
    platform::Application::Configuration configuration;
    configuration.mainInterfaceFile = "Main";
    auto error = host.launch(nullptr, configuration);
    ASSERT_FALSE(error) << error->description();
    navigation =
        std::dynamic_pointer_cast<platform::NavigationController>(host.application().keyWindow()->rootViewController());
    ASSERT_TRUE(navigation);
    home = std::dynamic_pointer_cast<app::HomeViewController>(navigation->topViewController());
    ASSERT_TRUE(home);
    grid = connected(home->collectionView);
  }

  // Taps the cell of `item` and lets the push finish; the screen on top.
  std::shared_ptr<platform::ViewController> choose(int item) {
    // The frame is in grid coordinates. Converting its centre to a null view gives the point to
    // tap. A missing frame fails the check and returns null.
    auto frame = grid->collectionViewLayout()->frameForItem({0, item});
    EXPECT_TRUE(frame);
    if (!frame) return nullptr;
    host.tap(grid->convertPointTo(frame->center(), nullptr));
    // Advancing by the transition duration completes the push, so the new screen is on top.
    host.advance(platform::ViewController::kTransitionDuration);
    return navigation->topViewController();
  }

  platform::HeadlessHost host;
  std::shared_ptr<platform::NavigationController> navigation;
  std::shared_ptr<app::HomeViewController> home;
  std::shared_ptr<platform::CollectionView> grid;
};

TEST_F(HomeScreen, TwelveCategoriesInTheTablesOrderWithTheirTitlesAndIcons) {
  // All twelve cells must be visible at once, so each one can be read below.
  ASSERT_EQ(grid->numberOfItemsInSection(0), 12);
  ASSERT_EQ(grid->visibleCells().size(), 12u);
  EXPECT_EQ(home->dictKeys.size(), kCategories.size());
  for (std::size_t i = 0; i < kCategories.size(); ++i) {
    const auto& [key, title] = kCategories[i];
    EXPECT_EQ(home->dictKeys[i], key);
    EXPECT_EQ(home->dataArr[key], title);
    auto cell = std::dynamic_pointer_cast<app::HomeCell>(grid->cellForItemAt({0, static_cast<int>(i)}));
    ASSERT_TRUE(cell) << key;
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    EXPECT_EQ(connected(cell->lblTitle)->text(), title);
    auto icon = connected(cell->imgIcon)->image();
    ASSERT_TRUE(icon) << key;
    // An icon of 48 points at scale 2 is 96 pixels wide.
    EXPECT_EQ(icon->pixelWidth(), 96) << key << ": 48 points at scale 2";
  }
}

TEST_F(HomeScreen, GridIsRoundedGreyWithItsInsetsAndSpacings) {
  EXPECT_EQ(grid->layer()->cornerRadius(), 5.0);
  EXPECT_EQ(grid->backgroundColor(), platform::Color::fromBytes(252, 252, 252));
  auto layout = std::dynamic_pointer_cast<platform::CollectionViewFlowLayout>(grid->collectionViewLayout());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->sectionInset.top, 10.0);
  EXPECT_EQ(layout->sectionInset.left, 10.0);
  EXPECT_EQ(layout->sectionInset.bottom, 10.0);
  EXPECT_EQ(layout->sectionInset.right, 10.0);
  EXPECT_EQ(layout->minimumInteritemSpacing, 10.0);
  EXPECT_EQ(layout->minimumLineSpacing, 20.0);
}

// The side is the screen width less 70, divided by three in portrait: (375 - 70) / 3 is about
// 101.67.
TEST_F(HomeScreen, CellsAreSquaresOfTheMainScreensWidthLess70ByThreeInPortraitAndFourInLandscape) {
  auto sideOf = [&] { return home->collectionViewLayoutSizeForItemAt(*grid, *grid->collectionViewLayout(), {0, 0}); };
  auto portrait = sideOf();
  ASSERT_TRUE(portrait);
  EXPECT_NEAR(portrait->width, 305.0 / 3.0, 1e-9);
  EXPECT_EQ(portrait->width, portrait->height);
  // Three to a row: the fourth item starts the second row.
  EXPECT_GT(grid->collectionViewLayout()->frameForItem({0, 3})->y(),
            grid->collectionViewLayout()->frameForItem({0, 2})->y());

  // The main screen's width counts, not the grid's.
  grid->setFrame({0, 0, 200, 400});
  EXPECT_NEAR(sideOf()->width, 305.0 / 3.0, 1e-9);
  platform::Screen::main().setBounds({0, 0, 320, 568});
  // On a 320-wide screen: (320 - 70) / 3 = 250 / 3, about 83.33.
  EXPECT_NEAR(sideOf()->width, 250.0 / 3.0, 1e-9);
  platform::Screen::main().setBounds({0, 0, 375, 667});
  // Restores the screen and grid, so the rotation below starts from the usual size.
  grid->setFrame({0, 0, 375, 623});

  for (auto orientation :
       {platform::InterfaceOrientation::landscapeLeft, platform::InterfaceOrientation::landscapeRight}) {
    ASSERT_TRUE(host.application().rotate(orientation, false));
    // Advancing by zero lets the rotation's layout run.
    host.advance(0.0);
    auto landscape = sideOf();
    // Landscape width 667 gives (667 - 70) / 4 = 597 / 4 = 149.25.
    EXPECT_EQ(landscape->width, 149.25);
    EXPECT_EQ(landscape->height, 149.25);
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->collectionViewLayout()->frameForItem({0, 3})->y(),
              grid->collectionViewLayout()->frameForItem({0, 0})->y())
        << "four to a row";
  }
}

TEST_F(HomeScreen, ChoosingACategoryHandsItsKeyAndTitleToANewMapScreen) {
  struct Case {
    int item;
    const char* key;
    const char* title;
  };
  const Case cases[] = {
      {11, "gas_station", "Gas Station"},
      {5, "bank", "Banks"},
      {2, "supermarket", "Super Market"},
      {7, "restaurant", "Restaurants"},
  };
  // Each pass compares its map screen with the previous one, so every tap must push a new screen.
  std::shared_ptr<platform::ViewController> previous;
  for (const auto& c : cases) {
    auto map = std::dynamic_pointer_cast<app::ViewController>(choose(c.item));
    ASSERT_TRUE(map) << c.key;
    EXPECT_NE(map, previous);
    EXPECT_EQ(map->searchKey, c.key);
    EXPECT_EQ(map->searchName, c.title);
    EXPECT_EQ(home->searchKey, c.key);
    EXPECT_EQ(home->searchName, c.title);
    // The home screen plus the pushed map screen.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    // Back on the home screen the choice stays.
    navigation->popViewController(false);
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(home->searchKey, c.key);
    previous = map;
  }
}

TEST_F(HomeScreen, ACategoryWithoutAnIconShowsItsTitleAlone) {
  auto storyboard = platform::Storyboard::load("Main");
  ASSERT_TRUE(storyboard) << storyboard.error().description();
  auto screen =
      std::dynamic_pointer_cast<app::HomeViewController>(storyboard.value()->instantiateViewController("home").value());
  ASSERT_TRUE(screen);
  // Observatory has no icon in the app's table, while cafe has one.
  screen->dataArr = app::CategoryTable{{"cafe", "Cafe"}, {"observatory", "Observatory"}};
  screen->loadViewIfNeeded();
  auto otherGrid = connected(screen->collectionView);
  otherGrid->layoutIfNeeded();
  ASSERT_EQ(otherGrid->visibleCells().size(), 2u);
  auto cell = std::dynamic_pointer_cast<app::HomeCell>(otherGrid->cellForItemAt({0, 1}));
  EXPECT_EQ(connected(cell->lblTitle)->text(), "Observatory");
  EXPECT_FALSE(connected(cell->imgIcon)->image());
  // The cafe cell keeps its icon, so a missing icon only affects its own cell.
  EXPECT_TRUE(connected(std::dynamic_pointer_cast<app::HomeCell>(otherGrid->cellForItemAt({0, 0}))->imgIcon)->image());
}

}  // namespace
