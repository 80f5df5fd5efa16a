#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/geo/Location.h"
#include "platform/sensors/LocationManagerDelegate.h"

namespace platform {

class Device;
class LocationManager;

// The device's position for a map's my-location dot: a location manager
// over `device`, running from creation until the source goes. Starts with
// the device's latest fix when the user lets the program have it; each
// delivered fix then replaces it and calls `changed`.
class MyLocationSource : public LocationManagerDelegate {
 public:
  static std::shared_ptr<MyLocationSource> create(std::shared_ptr<Device> device, std::function<void()> changed);
  MyLocationSource(std::shared_ptr<Device> device, std::function<void()> changed);
  ~MyLocationSource() override;

  const LocationRef& location() const { return location_; }

  void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<LocationRef>& locations) override;

 private:
  std::unique_ptr<LocationManager> manager_;
  std::function<void()> changed_;
  LocationRef location_;
};

}  // namespace platform
