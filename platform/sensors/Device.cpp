/*
 * Holds the device's settings and latest readings, fed on the main thread by hosts and tests.
 * Fixes and headings are stored and then delivered to observers, while acceleration is only
 * stored, stamped with the main loop's time. Managers register demand under keys of their own, and
 * each change recomputes the combined demand, calling the handler only when it differs from the
 * last one.
 */
#include "platform/sensors/Device.h"

#include <algorithm>

#include "platform/core/RunLoop.h"
#include "platform/sensors/DeviceObserver.h"

namespace platform {

const std::shared_ptr<Device>& Device::main() {
  static const std::shared_ptr<Device> device = std::make_shared<Device>();
  return device;
}

void Device::requestWhenInUseAuthorization() {
  // Only the first request changes the status; later ones keep the answer given, or whatever
  // status was set directly.
  if (authorizationStatus_ == AuthorizationStatus::notDetermined) authorizationStatus_ = authorizationAnswer_;
}

void Device::updateLocations(const std::vector<LocationRef>& locations) {
  // An empty batch changes nothing; otherwise the last fix becomes the current location.
  if (locations.empty()) return;
  location_ = locations.back();
  notify([&](DeviceObserver& observer) { observer.deviceDidUpdateLocations(locations); });
}

void Device::updateHeading(const Heading& heading) {
  heading_ = heading;
  notify([&](DeviceObserver& observer) { observer.deviceDidUpdateHeading(heading); });
}

void Device::updateAcceleration(const Acceleration& acceleration) {
  accelerometerData_ = AccelerometerData{acceleration, RunLoop::main().now()};
}

void Device::wantLocations(const void* who, std::optional<double> accuracy) {
  if (accuracy)
    locationWanted_[who] = *accuracy;
  else
    locationWanted_.erase(who);
  updateDemand();
}

void Device::wantHeadings(const void* who, bool wanted) {
  if (wanted)
    headingWanted_.insert(who);
  else
    headingWanted_.erase(who);
  updateDemand();
}

void Device::wantAccelerometer(const void* who, bool wanted) {
  if (wanted)
    accelerometerWanted_.insert(who);
  else
    accelerometerWanted_.erase(who);
  updateDemand();
}

// The finest accuracy wins; a negative one (the best there is) is finer than any.
void Device::updateDemand() {
  DeviceDemand demand;
  for (const auto& [who, accuracy] : locationWanted_) {
    // Example: wanted accuracies of 100, 10 and -1 give -1, and 100 and 10 give 10; with no
    // entries the accuracy stays absent.
    if (!demand.locationAccuracy || accuracy < *demand.locationAccuracy) demand.locationAccuracy = accuracy;
  }
  demand.heading = !headingWanted_.empty();
  demand.accelerometer = !accelerometerWanted_.empty();
  // Repeating a want call with the same value leaves the demand equal, so the handler is not
  // called again.
  if (demand == demand_) return;
  demand_ = demand;
  if (demandHandler_) demandHandler_(demand_);
}

void Device::addObserver(DeviceObserver* observer) {
  // Ids only grow, so an observer removed and added again during a delivery gets a new id, and the
  // loop over the snapshot skips it for that delivery.
  observers_.push_back({nextId_++, observer});
}

void Device::removeObserver(DeviceObserver* observer) {
  std::erase_if(observers_, [observer](const Entry& entry) { return entry.observer == observer; });
}

// Observers may add or remove observers (themselves included) while they are
// told; each is looked up again by id before it is called.
template <typename Deliver>
void Device::notify(const Deliver& deliver) {
  const std::vector<Entry> snapshot = observers_;
  for (const Entry& entry : snapshot) {
    const bool present =
        std::any_of(observers_.begin(), observers_.end(), [&](const Entry& current) { return current.id == entry.id; });
    if (present) deliver(*entry.observer);
  }
}

}  // namespace platform
