#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/sensors/AuthorizationStatus.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/DeviceObserver.h"
#include "platform/sensors/DeviceOrientation.h"

namespace platform {

class LocationManagerDelegate;

// The program's access to the device's position and compass. Updates reach
// the delegate on the main thread, filtered as a phone would: a fix closer
// than `distanceFilter` to the last one delivered is held back, and so is a
// heading that turned less than `headingFilter` since the last one delivered.
// Fixes arrive only while location services are on and authorised.
class LocationManager final : public DeviceObserver {
 public:
  static constexpr double kAccuracyBest = -1.0;        // metres
  static constexpr double kDistanceFilterNone = -1.0;  // every fix
  static constexpr double kHeadingFilterNone = -1.0;   // every heading

  explicit LocationManager(std::shared_ptr<Device> device = Device::main());
  ~LocationManager() override;
  LocationManager(const LocationManager&) = delete;
  LocationManager& operator=(const LocationManager&) = delete;

  bool locationServicesEnabled() const { return device_->locationServicesEnabled(); }
  AuthorizationStatus authorizationStatus() const { return device_->authorizationStatus(); }
  void requestWhenInUseAuthorization() { device_->requestWhenInUseAuthorization(); }

  // Metres; the device decides how hard it tries.
  double desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(double metres);
  // Metres of movement since the last delivered fix before the next is delivered.
  double distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(double metres) { distanceFilter_ = metres; }
  // Degrees of turn since the last delivered heading before the next is delivered.
  double headingFilter() const { return headingFilter_; }
  void setHeadingFilter(double degrees) { headingFilter_ = degrees; }
  // The orientation the compass reports headings for.
  DeviceOrientation headingOrientation() const { return headingOrientation_; }
  void setHeadingOrientation(DeviceOrientation orientation) { headingOrientation_ = orientation; }

  // Held without ownership.
  std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Starting delivers the device's current position (as a fresh fix) or
  // heading soon after, from the main loop, as a phone does; later ones as
  // the device reports them. Starting twice changes nothing.
  void startUpdatingLocation();
  void stopUpdatingLocation();
  void startUpdatingHeading();
  void stopUpdatingHeading();
  bool updatingLocation() const { return updatingLocation_; }
  bool updatingHeading() const { return updatingHeading_; }

  void deviceDidUpdateLocations(const std::vector<LocationRef>& locations) override;
  void deviceDidUpdateHeading(const Heading& heading) override;

 private:
  // Runs `step` from the main loop unless this manager is gone by then.
  void postToSelf(void (LocationManager::*step)());
  void deliverCurrentLocation();
  void deliverCurrentHeading();
  void deliverLocations(const std::vector<LocationRef>& locations);
  void deliverHeading(const Heading& heading);

  std::shared_ptr<Device> device_;
  double desiredAccuracy_ = kAccuracyBest;
  double distanceFilter_ = kDistanceFilterNone;
  double headingFilter_ = 1.0;
  DeviceOrientation headingOrientation_ = DeviceOrientation::portrait;
  std::weak_ptr<LocationManagerDelegate> delegate_;
  bool updatingLocation_ = false;
  bool updatingHeading_ = false;
  LocationRef lastDeliveredLocation_;
  std::optional<double> lastDeliveredHeading_;
  // Lets tasks posted to the main loop find out that this manager is gone.
  std::shared_ptr<LocationManager*> self_ = std::make_shared<LocationManager*>(this);
};

}  // namespace platform
