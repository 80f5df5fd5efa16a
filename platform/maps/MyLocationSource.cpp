/*
 * Stores the newest fix from a location manager over the device and calls the changed callback on
 * each one. Only create registers the source as the manager's delegate and starts updates; the
 * constructor alone does neither.
 */
#include "platform/maps/MyLocationSource.h"

#include "platform/sensors/Device.h"
#include "platform/sensors/LocationManager.h"

namespace platform {

std::shared_ptr<MyLocationSource> MyLocationSource::create(std::shared_ptr<Device> device,
                                                           std::function<void()> changed) {
  auto source = std::make_shared<MyLocationSource>(device, std::move(changed));
  source->manager_->setDelegate(source);
  source->manager_->startUpdatingLocation();
  return source;
}

MyLocationSource::MyLocationSource(std::shared_ptr<Device> device, std::function<void()> changed)
    : manager_(std::make_unique<LocationManager>(device)), changed_(std::move(changed)) {
  if (device->deliversLocations()) location_ = device->location();
}

MyLocationSource::~MyLocationSource() {
  manager_->stopUpdatingLocation();
}

void MyLocationSource::locationManagerDidUpdateLocations(LocationManager& /*manager*/,
                                                         const std::vector<LocationRef>& locations) {
  // An empty batch or a null last fix keeps the old location and skips changed.
  if (locations.empty() || !locations.back()) return;
  location_ = locations.back();
  if (changed_) changed_();
}

}  // namespace platform
