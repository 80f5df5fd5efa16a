#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ar/ARTrackingManagerDelegate.h"
#include "platform/geo/Location.h"
#include "platform/sensors/Acceleration.h"
#include "platform/sensors/DeviceOrientation.h"
#include "platform/sensors/LocationManager.h"
#include "platform/sensors/LocationManagerDelegate.h"
#include "platform/sensors/MotionManager.h"

namespace platform {
class Timer;
}

namespace ar {

// The AR view's source of the user's position, compass heading, device pitch
// and bearings. It filters fixes, reports to its delegate at most once every
// 5 s (the first fix after a start at once), signals a reload when the user
// has moved beyond `reloadDistanceFilter`, and while no usable fix has come,
// tells the delegate every 5 s how long it has been searching.
// Main thread only. Destruction stops tracking; no timer fires afterwards.
class ARTrackingManager : public platform::LocationManagerDelegate,
                          public std::enable_shared_from_this<ARTrackingManager> {
 public:
  static constexpr double kReportInterval = 5.0;               // seconds between reports
  static constexpr double kLocationSearchInterval = 5.0;       // seconds between search reports
  static constexpr double kMaximumFixAge = 30.0;               // seconds
  static constexpr double kMaximumHorizontalAccuracy = 500.0;  // metres
  // What a new tracker starts with.
  static constexpr double kDefaultReloadDistanceFilter = 75.0;  // metres
  static constexpr double kDefaultUserDistanceFilter = 25.0;    // metres
  static constexpr double kHeadingFilter = 1.0;                 // degrees of change before a heading update

  // A set-up tracker over the device's own location and motion managers.
  static std::shared_ptr<ARTrackingManager> create();
  // A set-up tracker over the given managers, which it then owns.
  static std::shared_ptr<ARTrackingManager> create(std::shared_ptr<platform::LocationManager> locationManager,
                                                   std::shared_ptr<platform::MotionManager> motionManager);
  ~ARTrackingManager() override;
  ARTrackingManager(const ARTrackingManager&) = delete;
  ARTrackingManager& operator=(const ARTrackingManager&) = delete;

  // When false, every accepted fix is stored with altitude 0.
  bool altitudeSensitive() const { return altitudeSensitive_; }
  void setAltitudeSensitive(bool sensitive) { altitudeSensitive_ = sensitive; }
  // Metres from the last reload location beyond which a reload is signalled.
  double reloadDistanceFilter() const { return reloadDistanceFilter_; }
  void setReloadDistanceFilter(double metres) { reloadDistanceFilter_ = metres; }
  // Metres; also the location manager's distance filter.
  double userDistanceFilter() const { return userDistanceFilter_; }
  void setUserDistanceFilter(double metres);
  const std::shared_ptr<platform::LocationManager>& locationManager() const { return locationManager_; }
  bool tracking() const { return tracking_; }
  // The last accepted fix or the debug location; null when absent.
  const platform::LocationRef& userLocation() const { return userLocation_; }
  void setUserLocation(platform::LocationRef location) { userLocation_ = std::move(location); }
  // Degrees, 0 north, 90 east: the last true heading modulo 360 (negative when invalid).
  double heading() const { return heading_; }
  void setHeading(double degrees) { heading_ = degrees; }
  // Held without ownership.
  std::shared_ptr<ARTrackingManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ARTrackingManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  // The orientation for pitch and heading; also the location manager's heading orientation.
  platform::DeviceOrientation orientation() const { return orientation_; }
  void setOrientation(platform::DeviceOrientation orientation);
  const std::shared_ptr<platform::MotionManager>& motionManager() const { return motionManager_; }
  // Low-pass filtered accelerometer vector, in units of gravity.
  const platform::Acceleration& lastAcceleration() const { return lastAcceleration_; }
  // Where the last reload was signalled; null when absent.
  const platform::LocationRef& reloadLocationPrevious() const { return reloadLocationPrevious_; }
  // Radians; the previous pitch result.
  double pitchPrevious() const { return pitchPrevious_; }
  const std::shared_ptr<platform::Timer>& reportLocationTimer() const { return reportLocationTimer_; }
  // Seconds since 1970 of the last report.
  const std::optional<double>& reportLocationDate() const { return reportLocationDate_; }
  // Pinned location that replaces every accepted fix; null when absent.
  const platform::LocationRef& debugLocation() const { return debugLocation_; }
  void setDebugLocation(platform::LocationRef location) { debugLocation_ = std::move(location); }
  const std::shared_ptr<platform::Timer>& locationSearchTimer() const { return locationSearchTimer_; }
  // Seconds since 1970 at which the current location search began.
  const std::optional<double>& locationSearchStartTime() const { return locationSearchStartTime_; }

  // Starts the sensors and, when asked, the location search with its failure reports.
  void startTracking(bool notifyLocationFailure);
  // Stops the sensors and both timers; forgets the user and reload locations and the report date.
  void stopTracking();

  void locationManagerDidUpdateHeading(platform::LocationManager& manager, const platform::Heading& heading) override;
  void locationManagerDidUpdateLocations(platform::LocationManager& manager,
                                         const std::vector<platform::LocationRef>& locations) override;

  // One report to the delegate; the report timer's action.
  void reportLocationToDelegate();

  // Radians, 0 with the device upright in `orientation`. Advances the pitch
  // filter on every call; allocates nothing.
  double calculatePitch();
  double pitch() { return calculatePitch(); }

  // Degrees 0 … 360 from the user to `location` (90 east, 180 south, 270
  // west, 360 north, 180 for the user's own position); 0 without a user location.
  double azimuthFromUserToLocation(const platform::Location& location) const;
  // The same bearing between two coordinates, with a fixed latitude scale.
  static double azimuthBetween(const platform::Coordinate& from, const platform::Coordinate& to);

  void startDebugMode(platform::LocationRef location);
  void stopDebugMode(const platform::LocationRef& location);

  void startLocationSearchTimer(bool resetStartTime);
  // The start time stays whatever the flag.
  void stopLocationSearchTimer(bool resetStartTime);
  void locationSearchTimerTick();

 protected:
  ARTrackingManager(std::shared_ptr<platform::LocationManager> locationManager,
                    std::shared_ptr<platform::MotionManager> motionManager);

 private:
  // The set-up step, once, right after construction.
  void initialize();
  void cancelLocationSearchTimer();
  void cancelReportLocationTimer();
  void scheduleLocationSearchTimer();
  // Whether the delegate is present and implements `operation`.
  std::shared_ptr<ARTrackingManagerDelegate> delegateFor(ARTrackingManagerDelegate::Operation operation) const;

  bool altitudeSensitive_ = false;
  double reloadDistanceFilter_ = kDefaultReloadDistanceFilter;
  double userDistanceFilter_ = kDefaultUserDistanceFilter;
  std::shared_ptr<platform::LocationManager> locationManager_;
  bool tracking_ = false;
  platform::LocationRef userLocation_;
  double heading_ = 0.0;
  std::weak_ptr<ARTrackingManagerDelegate> delegate_;
  platform::DeviceOrientation orientation_ = platform::DeviceOrientation::portrait;
  std::shared_ptr<platform::MotionManager> motionManager_;
  platform::Acceleration lastAcceleration_;
  platform::LocationRef reloadLocationPrevious_;
  double pitchPrevious_ = 0.0;
  std::shared_ptr<platform::Timer> reportLocationTimer_;
  std::optional<double> reportLocationDate_;
  platform::LocationRef debugLocation_;
  std::shared_ptr<platform::Timer> locationSearchTimer_;
  std::optional<double> locationSearchStartTime_;
};

}  // namespace ar
