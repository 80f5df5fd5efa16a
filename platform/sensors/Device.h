#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/geo/Heading.h"
#include "platform/geo/Location.h"
#include "platform/sensors/Acceleration.h"
#include "platform/sensors/AuthorizationStatus.h"
#include "platform/sensors/DeviceDemand.h"

namespace platform {

class DeviceObserver;

// The device back-end behind the location and motion managers: the user's
// location settings and the latest readings of the position, compass and
// accelerometer. Hosts and tests feed it (a scenario file, window keys, a
// scripted device). Main thread only; a reader elsewhere posts to the main loop.
class Device {
 public:
  // The device the program runs on.
  static const std::shared_ptr<Device>& main();

  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool locationServicesEnabled() const { return locationServicesEnabled_; }
  void setLocationServicesEnabled(bool enabled) { locationServicesEnabled_ = enabled; }
  AuthorizationStatus authorizationStatus() const { return authorizationStatus_; }
  void setAuthorizationStatus(AuthorizationStatus status) { authorizationStatus_ = status; }
  // What the user answers when asked for when-in-use authorisation.
  void setAuthorizationAnswer(AuthorizationStatus answer) { authorizationAnswer_ = answer; }
  // The user is asked only while the status is not determined.
  void requestWhenInUseAuthorization();
  // Services on and authorised: fixes reach the program.
  bool deliversLocations() const { return locationServicesEnabled_ && isAuthorized(authorizationStatus_); }

  // New readings; observers hear of fixes and headings at once.
  void updateLocations(const std::vector<LocationRef>& locations);
  void updateHeading(const Heading& heading);
  void updateAcceleration(const Acceleration& acceleration);
  // The accelerometer has gone: no sample until the next reading.
  void clearAcceleration() { accelerometerData_.reset(); }

  // Latest readings; absent (null) until the first one. The heading is the
  // direction the rear camera looks, as the compass reports it for the
  // orientation the device is held in.
  const LocationRef& location() const { return location_; }
  const std::optional<Heading>& heading() const { return heading_; }
  const std::optional<AccelerometerData>& accelerometerData() const { return accelerometerData_; }

  // Demand: each manager says when it starts and stops wanting readings,
  // by a key of its own (itself). A source of real readings follows it.
  void wantLocations(const void* who, std::optional<double> accuracy);
  void wantHeadings(const void* who, bool wanted);
  void wantAccelerometer(const void* who, bool wanted);
  DeviceDemand demand() const { return demand_; }
  // Called on the main thread after each change of demand; one at a time.
  void setDemandHandler(std::function<void(const DeviceDemand&)> handler) { demandHandler_ = std::move(handler); }

  // Observers are not owned; each removes itself before it is destroyed.
  // One removed during a delivery hears nothing more of it.
  void addObserver(DeviceObserver* observer);
  void removeObserver(DeviceObserver* observer);

 private:
  struct Entry {
    std::uint64_t id;
    DeviceObserver* observer;
  };
  template <typename Deliver>
  void notify(const Deliver& deliver);

  bool locationServicesEnabled_ = true;
  AuthorizationStatus authorizationStatus_ = AuthorizationStatus::notDetermined;
  AuthorizationStatus authorizationAnswer_ = AuthorizationStatus::authorizedWhenInUse;
  LocationRef location_;
  std::optional<Heading> heading_;
  std::optional<AccelerometerData> accelerometerData_;
  void updateDemand();

  std::map<const void*, double> locationWanted_;
  std::set<const void*> headingWanted_;
  std::set<const void*> accelerometerWanted_;
  DeviceDemand demand_;
  std::function<void(const DeviceDemand&)> demandHandler_;
  std::vector<Entry> observers_;
  std::uint64_t nextId_ = 0;
};

}  // namespace platform
