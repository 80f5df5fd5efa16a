#include "platform/sensors/ScriptedDevice.h"

#include <algorithm>
#include <type_traits>

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

namespace platform {

void ScriptedDevice::play(const DeviceScript& script) {
  if (script.locationServicesEnabled) device_->setLocationServicesEnabled(*script.locationServicesEnabled);
  if (script.authorizationStatus) device_->setAuthorizationStatus(*script.authorizationStatus);
  if (script.authorizationAnswer) device_->setAuthorizationAnswer(*script.authorizationAnswer);
  for (const auto& event : script.events) schedule(event.at, event.reading);
}

void ScriptedDevice::fixes(double at, std::vector<ScriptedFix> fixes) {
  schedule(at, std::move(fixes));
}

void ScriptedDevice::heading(double at, double trueHeading) {
  schedule(at, Heading{trueHeading});
}

void ScriptedDevice::acceleration(double at, const Acceleration& acceleration) {
  schedule(at, acceleration);
}

void ScriptedDevice::cancel() {
  for (const auto& timer : pending_) timer->invalidate();
  pending_.clear();
}

void ScriptedDevice::schedule(double at, DeviceScript::Reading reading) {
  // Timers that have fired are dropped once the list has doubled since the
  // last sweep, so scheduling n readings costs O(n) sweeping in all.
  if (pending_.size() >= 2 * sweptSize_) {
    std::erase_if(pending_, [](const std::shared_ptr<Timer>& timer) { return !timer->isValid(); });
    sweptSize_ = std::max<std::size_t>(pending_.size(), 16);
  }
  // The timer's action holds only the device, never this player, so a player
  // destroyed meanwhile is never called back.
  pending_.push_back(RunLoop::main().scheduleTimer(at, [device = device_, reading = std::move(reading)] {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::vector<ScriptedFix>>) {
            const double now = RunLoop::main().now();
            std::vector<LocationRef> locations;
            for (const ScriptedFix& fix : value) {
              locations.push_back(Location::make(fix.coordinate, fix.altitude, fix.horizontalAccuracy,
                                                 fix.verticalAccuracy, now - fix.age));
            }
            device->updateLocations(locations);
          } else if constexpr (std::is_same_v<T, Heading>) {
            device->updateHeading(value);
          } else {
            device->updateAcceleration(value);
          }
        },
        reading);
  }));
}

}  // namespace platform
