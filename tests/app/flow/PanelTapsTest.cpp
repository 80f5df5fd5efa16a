// Taps on the panels over the maps, headless, against the local stand-in:
// the marker's info window and the detail screen's panel keep their taps, so
// neither goes away nor changes its place under the user's finger.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screens/DirectionViewController.h"
#include "app/screens/InfoView.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/MarkerCustomInfo.h"
#include "app/screens/ViewController.h"
#include "tests/app/flow/AppTour.h"

namespace {

using PanelTaps = flow_test::AppTour;
using Parts = std::vector<std::shared_ptr<platform::View>>;

// The centre of `view` in the window.
platform::Point centreOf(const std::shared_ptr<platform::View>& view) {
  return view->convertPointTo(view->bounds().center(), nullptr);
}

TEST_F(PanelTaps, TheWindowsTitleAndPhotoKeepItsPlaceAndDirectionOpensThatPlace) {
  platform::Point marker;
  const auto map = openCafes(marker);
  ASSERT_NE(map, nullptr);
  run(tapAt(marker) + R"(, {"wait": 1})");
  const auto window = map->customInfoWindow;
  ASSERT_EQ(window->superview(), map->placeMapView.lock());
  const auto chosen = map->place;
  ASSERT_NE(chosen, nullptr);
  const auto title = window->lblTitle.lock();
  ASSERT_NE(title, nullptr);
  const Parts windowParts{title, window->imagePlace.lock(), window->lblDistance.lock(), window};
  for (const auto& part : windowParts) {
    ASSERT_NE(part, nullptr);
    run(tapAt(centreOf(part)) + R"(, {"wait": 1})");
    EXPECT_EQ(window->superview(), map->placeMapView.lock());
    EXPECT_EQ(map->place, chosen);
    EXPECT_EQ(title->text(), std::optional(app::isolated(chosen->placeName)));
  }

  run(R"({"tap": {"identifier": "btnDirection"}}, {"wait": 2})");
  const auto detail = std::dynamic_pointer_cast<app::DirectionViewController>(top());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->place, chosen);

  // The detail screen's panel stays on its map whatever part of it is tapped.
  const auto panel = detail->customInfoWindow;
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->superview(), detail->placeMapView.lock());
  const Parts panelParts{panel->lblTitle.lock(), panel->lblAddress.lock(), panel->imagePlace.lock(), panel};
  for (const auto& part : panelParts) {
    ASSERT_NE(part, nullptr);
    run(tapAt(centreOf(part)) + R"(, {"wait": 1})");
    EXPECT_EQ(panel->superview(), detail->placeMapView.lock());
  }
}

TEST_F(PanelTaps, AMarkerUnderTheWindowDoesNotTakeTheWindowsTap) {
  platform::Point marker;
  const auto map = openCafes(marker);
  ASSERT_NE(map, nullptr);
  ASSERT_GE(map->places.size(), 2u);
  run(tapAt(marker) + R"(, {"wait": 1})");
  const auto chosen = map->place;
  ASSERT_NE(chosen, nullptr);
  const auto other = map->places[map->places.front() == chosen ? 1 : 0];

  // Another place's marker, its picture right under the window's title.
  const auto view = map->placeMapView.lock();
  const auto title = map->customInfoWindow->lblTitle.lock();
  auto under = title->convertPointTo(title->bounds().center(), view.get());
  under.y += 8.0;  // the marker's picture stands above its position
  const auto coordinate = view->projection().coordinateForPoint(under);
  map->addMarker(coordinate.latitude, coordinate.longitude, other);

  run(tapAt(centreOf(title)) + R"(, {"wait": 1}, {"tap": {"identifier": "btnDirection"}}, {"wait": 2})");
  const auto detail = std::dynamic_pointer_cast<app::DirectionViewController>(top());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->place, chosen);
}

}  // namespace
