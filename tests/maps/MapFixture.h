#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/maps/MapServices.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Marker.h"
#include "platform/sensors/Device.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace maps_test {

// Writes down a map view's events in order, as short texts.
struct RecordingMapDelegate : platform::MapViewDelegate {
  bool mapViewDidTap(platform::MapView& /*map*/, const std::shared_ptr<platform::Marker>& marker) override {
    events.push_back("tap marker");
    tapped = marker;
    return answerTap;
  }
  std::shared_ptr<platform::View> mapViewMarkerInfoWindow(
      platform::MapView& /*map*/, const std::shared_ptr<platform::Marker>& /*marker*/) override {
    events.push_back("info window");
    return infoWindow;
  }
  void mapViewDidTapAt(platform::MapView& /*map*/, const platform::Coordinate& coordinate) override {
    events.push_back("tap at");
    tappedAt = coordinate;
  }
  void mapViewDidChange(platform::MapView& /*map*/, const platform::MapCamera& position) override {
    events.push_back("change");
    cameras.push_back(position);
  }
  void mapViewIdleAt(platform::MapView& /*map*/, const platform::MapCamera& /*position*/) override {
    events.push_back("idle");
  }
  void mapViewWillMove(platform::MapView& /*map*/, bool gesture) override {
    events.push_back(gesture ? "will move (gesture)" : "will move");
  }
  bool didTapMyLocationButtonFor(platform::MapView& /*map*/) override {
    events.push_back("my location button");
    return answerMyLocation;
  }

  std::size_t count(const std::string& event) const {
    std::size_t n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }

  bool answerTap = false;
  bool answerMyLocation = false;
  std::shared_ptr<platform::View> infoWindow;
  std::vector<std::string> events;
  std::vector<platform::MapCamera> cameras;
  std::shared_ptr<platform::Marker> tapped;
  platform::Coordinate tappedAt;
};

// A 375 x 667 map view filling a window, on a manual clock, looking at
// London at zoom 15, with a recording delegate and an authorised device of
// its own for the my-location dot. No tile source unless a test sets one.
class MapTest : public testing_support::ManualTimeTest {
 protected:
  static constexpr double kWidth = 375.0;
  static constexpr double kHeight = 667.0;

  void SetUp() override {
    ManualTimeTest::SetUp();
    platform::MapServices::setTileSource(nullptr);
    window = platform::Object::make<platform::Window>(platform::Rect{0.0, 0.0, kWidth, kHeight});
    map = platform::Object::make<platform::MapView>(platform::Rect{0.0, 0.0, kWidth, kHeight});
    window->addSubview(map);
    device = std::make_shared<platform::Device>();
    device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);
    map->setLocationDevice(device);
    map->setCamera(platform::MapCamera::make(51.50998, -0.1337, 15.0f));
    delegate = std::make_shared<RecordingMapDelegate>();
    map->setDelegate(delegate);
  }
  void TearDown() override {
    platform::MapServices::setTileSource(nullptr);
    ManualTimeTest::TearDown();
  }

  std::shared_ptr<platform::Marker> addMarker(platform::Coordinate position, platform::ImageRef icon = nullptr) {
    auto marker = std::make_shared<platform::Marker>();
    marker->setPosition(position);
    marker->setIcon(std::move(icon));
    marker->setMap(map);
    return marker;
  }

  // A press and release at `point`, a second after the last one (never a double tap).
  void tap(platform::Point point) {
    touchTime_ += 1.0;
    window->sendTouch(platform::TouchPhase::began, point, touchTime_);
    window->sendTouch(platform::TouchPhase::ended, point, touchTime_ + 0.05);
  }
  void doubleTap(platform::Point point) {
    tap(point);
    window->sendTouch(platform::TouchPhase::began, point, touchTime_ + 0.15);
    window->sendTouch(platform::TouchPhase::ended, point, touchTime_ + 0.2);
  }
  // A finger from `from` to `to` in `steps` moves.
  void drag(platform::Point from, platform::Point to, int steps = 4) {
    touchTime_ += 1.0;
    window->sendTouch(platform::TouchPhase::began, from, touchTime_);
    for (int i = 1; i <= steps; ++i) {
      const double f = static_cast<double>(i) / steps;
      window->sendTouch(platform::TouchPhase::moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f},
                        touchTime_ + 0.01 * i);
    }
    window->sendTouch(platform::TouchPhase::ended, to, touchTime_ + 0.01 * (steps + 1));
  }

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::MapView> map;
  std::shared_ptr<platform::Device> device;
  std::shared_ptr<RecordingMapDelegate> delegate;

 private:
  double touchTime_ = 0.0;
};

}  // namespace maps_test
