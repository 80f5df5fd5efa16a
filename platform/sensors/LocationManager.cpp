/*
 * Filters the device's location and heading reports for one delegate. Starting registers interest
 * with the device and posts a task that delivers the device's current value, unless a report got
 * through first. Later reports must pass the distance or heading filter, measured against the last
 * value delivered. Posted tasks reach the manager through a weak pointer to self_, so a task is
 * skipped when its manager was destroyed in the meantime.
 */
#include "platform/sensors/LocationManager.h"

#include <cmath>

#include "platform/core/RunLoop.h"
#include "platform/sensors/LocationManagerDelegate.h"

namespace platform {
namespace {

// Degrees between two headings the short way round, 0 … 180.
double turnBetween(double a, double b) {
  // 350 and 10 give d = 340 and a turn of 20; fmod brings differences beyond 360 back into range.
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

}  // namespace

LocationManager::LocationManager(std::shared_ptr<Device> device) : device_(std::move(device)) {
  device_->addObserver(this);
}

LocationManager::~LocationManager() {
  device_->removeObserver(this);
  // Interest in both readings is withdrawn, so the device stops serving a destroyed manager.
  device_->wantLocations(this, std::nullopt);
  device_->wantHeadings(this, false);
}

void LocationManager::setDesiredAccuracy(double metres) {
  desiredAccuracy_ = metres;
  // The device hears the new accuracy only while updating; otherwise it applies at the next start.
  if (updatingLocation_) device_->wantLocations(this, desiredAccuracy_);
}

void LocationManager::startUpdatingLocation() {
  if (updatingLocation_) return;
  updatingLocation_ = true;
  device_->wantLocations(this, desiredAccuracy_);
  // Clearing the last fix lets the first fix after a restart pass any filter, and it lets the
  // posted task deliver.
  lastDeliveredLocation_ = nullptr;
  postToSelf(&LocationManager::deliverCurrentLocation);
}

void LocationManager::stopUpdatingLocation() {
  updatingLocation_ = false;
  device_->wantLocations(this, std::nullopt);
}

void LocationManager::startUpdatingHeading() {
  if (updatingHeading_) return;
  updatingHeading_ = true;
  device_->wantHeadings(this, true);
  lastDeliveredHeading_.reset();
  postToSelf(&LocationManager::deliverCurrentHeading);
}

void LocationManager::stopUpdatingHeading() {
  updatingHeading_ = false;
  device_->wantHeadings(this, false);
}

void LocationManager::postToSelf(void (LocationManager::*step)()) {
  // self_ dies with the manager, so lock fails afterwards and the step is not run.
  RunLoop::main().post([weak = std::weak_ptr<LocationManager*>(self_), step] {
    if (const auto self = weak.lock()) ((**self).*step)();
  });
}

// Only while still updating and only if nothing has been delivered since the start.
void LocationManager::deliverCurrentLocation() {
  const LocationRef& current = device_->location();
  if (!updatingLocation_ || !current || lastDeliveredLocation_) return;
  // The current fix is re-dated to now, so it arrives as a fresh fix.
  deviceDidUpdateLocations({Location::make(current->coordinate(), current->altitude(), current->horizontalAccuracy(),
                                           current->verticalAccuracy(), RunLoop::main().now())});
}

void LocationManager::deliverCurrentHeading() {
  const auto& current = device_->heading();
  if (!updatingHeading_ || !current || lastDeliveredHeading_) return;
  deviceDidUpdateHeading(*current);
}

void LocationManager::deviceDidUpdateLocations(const std::vector<LocationRef>& locations) {
  // Fixes that come while the device does not deliver locations are dropped, not queued.
  if (!updatingLocation_ || !device_->deliversLocations()) return;
  std::vector<LocationRef> passed;
  for (const LocationRef& location : locations) {
    // Under the default filter of -1 no distance is smaller, so every fix passes; each passed fix
    // becomes the reference for the rest of the same batch.
    if (lastDeliveredLocation_ && location->distanceFrom(*lastDeliveredLocation_) < distanceFilter_) continue;
    passed.push_back(location);
    lastDeliveredLocation_ = location;
  }
  if (!passed.empty()) deliverLocations(passed);
}

void LocationManager::deviceDidUpdateHeading(const Heading& heading) {
  if (!updatingHeading_) return;
  // Under the default filter of 1 degree, 90 after 89.5 is held back, while 91 passes.
  if (lastDeliveredHeading_ && turnBetween(heading.trueHeading, *lastDeliveredHeading_) < headingFilter_) return;
  lastDeliveredHeading_ = heading.trueHeading;
  deliverHeading(heading);
}

void LocationManager::deliverLocations(const std::vector<LocationRef>& locations) {
  if (const auto delegate = delegate_.lock()) delegate->locationManagerDidUpdateLocations(*this, locations);
}

void LocationManager::deliverHeading(const Heading& heading) {
  if (const auto delegate = delegate_.lock()) delegate->locationManagerDidUpdateHeading(*this, heading);
}

}  // namespace platform
