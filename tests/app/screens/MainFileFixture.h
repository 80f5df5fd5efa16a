#pragma once

#include <memory>

#include "app/screens/ViewController.h"
#include "platform/maps/MapView.h"
#include "platform/sensors/LocationManager.h"
#include "platform/ui/Storyboard.h"
#include "tests/app/screens/Answers.h"
#include "tests/app/screens/ScreenFixture.h"

namespace screens_test {

// The screens as the main interface file builds them: its navigation stack in
// the window, with the map screen for cafes pushed over the home screen.
class MainFileTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    auto loaded = platform::Storyboard::load("Main");
    ASSERT_TRUE(loaded.ok());
    storyboard = loaded.value();
    auto initial = storyboard->instantiateInitialViewController();
    ASSERT_TRUE(initial.ok());
    navigation = std::dynamic_pointer_cast<platform::NavigationController>(initial.value());
    ASSERT_NE(navigation, nullptr);
    window->setRootViewController(navigation);
    auto made = storyboard->instantiateViewController("map");
    ASSERT_TRUE(made.ok());
    screen = std::dynamic_pointer_cast<app::ViewController>(made.value());
    ASSERT_NE(screen, nullptr);
    screen->searchKey = "cafe";
    screen->searchName = "Cafe";
    screen->locationManager = std::make_shared<platform::LocationManager>(device);
    navigation->pushViewController(screen, false);
    map = screen->placeMapView.lock();
    ASSERT_NE(map, nullptr);
    quietMap(*map);
  }

  // No tiles from the network, and the dot follows the test's device.
  void quietMap(platform::MapView& mapView) {
    mapView.setTileSource(nullptr);
    mapView.setLocationDevice(device);
  }

  // A good fix whose search finds `results`; the places have arrived on return.
  void searchFinds(const std::vector<ResultSpec>& results) {
    ServiceAnswers answers;
    answers.nearby = nearbyAnswer(results);
    ScreenService::shared().answerWith(answers);
    screen->locationManagerDidUpdateLocations(
        *screen->locationManager,
        {platform::Location::make({51.50998, -0.1337}, 0.0, 10.0, 5.0, platform::RunLoop::main().now())});
    settle();
  }

  std::shared_ptr<platform::Storyboard> storyboard;
  std::shared_ptr<app::ViewController> screen;
  std::shared_ptr<platform::MapView> map;
};

}  // namespace screens_test
