#pragma once

// A tour fixture: the app launched headless from its main interface file
// against the local stand-in, driven by tours as `placefinder --headless`
// drives it, with the screens at hand for the test to look at in between.
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/program/AppDelegate.h"
#include "app/screens/ViewController.h"
#include "platform/maps/MapView.h"
#include "platform/net/HttpSession.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/Tour.h"
#include "platform/render/TourRunner.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/app/flow/FlowServices.h"
#include "tests/support/LoopbackHttpServer.h"  // makeTestFolder
#include "tools/places-standin/FixturePlaces.h"

namespace flow_test {

inline std::string fixStep() {
  std::ostringstream step;
  step.precision(10);
  step << R"({"fix": {"latitude": )" << standin::kDemoLocation.latitude << R"(, "longitude": )"
       << standin::kDemoLocation.longitude << R"(, "horizontalAccuracy": 10}})";
  return step.str();
}

class AppTour : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(services().started);
    prepareDevice();
    platform::Application::Configuration configuration;
    configuration.mainInterfaceFile = "Main";
    ASSERT_FALSE(host.launch(std::make_shared<app::AppDelegate>(), configuration));
    run(R"({"wait": 1})");
  }
  void TearDown() override {
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    releaseDevice();
  }

  // Runs the steps (a JSON list without its brackets) as a tour; a failing step fails the test.
  void run(const std::string& steps) {
    auto tour = platform::Tour::parse(R"({"steps": [)" + steps + "]}");
    ASSERT_TRUE(tour) << tour.error().description();
    platform::TourRunner runner(host, {testing_support::makeTestFolder("app-tour")});
    auto failure = runner.run(tour.value());
    ASSERT_FALSE(failure) << failure->description() << "\nin the tour " << steps;
  }

  std::shared_ptr<platform::NavigationController> navigation() {
    return std::dynamic_pointer_cast<platform::NavigationController>(
        host.application().keyWindow()->rootViewController());
  }
  std::shared_ptr<platform::ViewController> top() { return navigation()->topViewController(); }

  // The top screen is `screen`, alone in the container with the bar, in the window.
  void expectShown(const std::shared_ptr<platform::ViewController>& screen) {
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->view()->superview(), navigation()->view());
    EXPECT_EQ(navigation()->view()->subviews().size(), 2u);
    EXPECT_NE(navigation()->view()->window(), nullptr);
    EXPECT_EQ(navigation()->presentedViewController(), nullptr);
  }

  // Opens the cafés' map screen, lets the search answer, centres the map on
  // the first place (as a marker tap does, so a tap on it moves nothing) and
  // gives the point of the window where that place's marker stands.
  std::shared_ptr<app::ViewController> openCafes(platform::Point& marker) {
    run(R"({"tap": {"text": "Cafe"}}, {"wait": 1}, )" + fixStep() + R"(, {"wait": 3})");
    auto map = std::dynamic_pointer_cast<app::ViewController>(top());
    if (!map || map->places.empty()) return nullptr;
    auto view = map->placeMapView.lock();
    const auto coordinate = map->places.front()->desLocation->coordinate();
    view->setCamera(platform::MapCamera::make(coordinate.latitude, coordinate.longitude, 15.0F));
    run(R"({"wait": 1})");
    auto point = view->projection().pointForCoordinate(coordinate);
    point.y -= 8.0;  // the marker's picture stands above its position
    marker = view->convertPointTo(point, nullptr);
    return map;
  }

  static std::string tapAt(platform::Point point) {
    std::ostringstream step;
    step << R"({"tap": [)" << point.x << ", " << point.y << "]}";
    return step.str();
  }

  platform::HeadlessHost host;
};

}  // namespace flow_test
