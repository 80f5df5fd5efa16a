/*
 * Turns location, heading and accelerometer callbacks into the AR view's user location, heading,
 * pitch and bearings. create() builds the tracker and then makes it its location manager's
 * delegate. Every accepted fix cancels the search timer, passes through altitude stripping and the
 * debug pin, and reaches the delegate through a throttle made of reportLocationDate_ and a single
 * pending report timer. Both timers run on the main run loop and hold the tracker weakly.
 */
#include "ar/ARTrackingManager.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/DoubleText.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/sensors/DevicePitch.h"

namespace ar {

using platform::LocationRef;
using Operation = ARTrackingManagerDelegate::Operation;

namespace {

// Latitude differences are stretched by this fixed factor before the bearing
// is taken, whatever the latitude.
constexpr double kLatitudeScale = 1.33975031663;
// Each new sample moves the filtered vector 5 % of the way toward it.
constexpr double kPitchSmoothing = 0.05;  // share of a new accelerometer sample

double now() {
  return platform::RunLoop::main().now();
}

}  // namespace

std::shared_ptr<ARTrackingManager> ARTrackingManager::create() {
  return create(std::make_shared<platform::LocationManager>(), std::make_shared<platform::MotionManager>());
}

std::shared_ptr<ARTrackingManager> ARTrackingManager::create(std::shared_ptr<platform::LocationManager> locationManager,
                                                             std::shared_ptr<platform::MotionManager> motionManager) {
  // The constructor is protected, so std::make_shared cannot reach it; the object is built with
  // new and handed straight to a shared_ptr.
  std::shared_ptr<ARTrackingManager> manager(
      new ARTrackingManager(std::move(locationManager), std::move(motionManager)));
  // This step cannot live in the constructor: weak_from_this() stays empty until a shared_ptr owns
  // the object, so the delegate would be null.
  manager->initialize();
  return manager;
}

ARTrackingManager::ARTrackingManager(std::shared_ptr<platform::LocationManager> locationManager,
                                     std::shared_ptr<platform::MotionManager> motionManager)
    : locationManager_(std::move(locationManager)), motionManager_(std::move(motionManager)) {}

ARTrackingManager::~ARTrackingManager() {
  stopTracking();
}

void ARTrackingManager::initialize() {
  locationManager_->setDesiredAccuracy(platform::LocationManager::kAccuracyBest);
  locationManager_->setDistanceFilter(userDistanceFilter_);
  locationManager_->setHeadingFilter(kHeadingFilter);
  locationManager_->setDelegate(weak_from_this());
}

void ARTrackingManager::setUserDistanceFilter(double metres) {
  userDistanceFilter_ = metres;
  locationManager_->setDistanceFilter(metres);
}

void ARTrackingManager::setOrientation(platform::DeviceOrientation orientation) {
  orientation_ = orientation;
  locationManager_->setHeadingOrientation(orientation);
}

void ARTrackingManager::startTracking(bool notifyLocationFailure) {
  // Every platform this runs on has the when-in-use request.
  if (locationManager_->locationServicesEnabled() &&
      locationManager_->authorizationStatus() == platform::AuthorizationStatus::notDetermined) {
    locationManager_->requestWhenInUseAuthorization();
  }
  motionManager_->startAccelerometerUpdates();
  locationManager_->startUpdatingHeading();
  locationManager_->startUpdatingLocation();
  tracking_ = true;
  cancelLocationSearchTimer();
  if (!notifyLocationFailure) return;
  locationSearchStartTime_ = now();
  scheduleLocationSearchTimer();
  if (const auto delegate = delegateFor(Operation::didFailToFindLocationAfter)) {
    // The delegate hears of the search at once, with 0 s elapsed; the timer repeats the report
    // after that.
    delegate->arTrackingManagerDidFailToFindLocationAfter(*this, 0.0);
  }
}

void ARTrackingManager::stopTracking() {
  reloadLocationPrevious_ = nullptr;
  userLocation_ = nullptr;
  // With the report date cleared, the first fix after the next start reaches the delegate at once
  // instead of waiting for the throttle.
  reportLocationDate_.reset();
  motionManager_->stopAccelerometerUpdates();
  locationManager_->stopUpdatingHeading();
  locationManager_->stopUpdatingLocation();
  tracking_ = false;
  cancelLocationSearchTimer();
  cancelReportLocationTimer();
}

void ARTrackingManager::locationManagerDidUpdateHeading(platform::LocationManager& /*manager*/,
                                                        const platform::Heading& heading) {
  // std::fmod keeps the sign, so a negative (invalid) heading stays negative, and 370 becomes 10.
  heading_ = std::fmod(heading.trueHeading, 360.0);
}

void ARTrackingManager::locationManagerDidUpdateLocations(platform::LocationManager& /*manager*/,
                                                          const std::vector<LocationRef>& locations) {
  if (locations.empty()) return;
  const LocationRef& fix = locations.front();
  // Age is negative for past fixes: a fix stamped 40 s ago gives -40, which is below -30, so the
  // fix is dropped.
  const double age = fix->timestamp() - now();
  const double accuracy = fix->horizontalAccuracy();
  if (age < -kMaximumFixAge || accuracy > kMaximumHorizontalAccuracy || accuracy < 0) {
    platform::Console::line("Disregarding location: age: " + platform::doubleText(age) +
                            ", ha: " + platform::doubleText(accuracy));
    return;
  }

  // Only a usable fix ends the failure reports; rejected fixes leave the search timer running.
  cancelLocationSearchTimer();
  userLocation_ = fix;
  if (!altitudeSensitive_) {
    userLocation_ = platform::Location::make(fix->coordinate(), 0.0, fix->horizontalAccuracy(), fix->verticalAccuracy(),
                                             fix->timestamp());
  }
  if (debugLocation_) userLocation_ = debugLocation_;
  // The first accepted fix after a start becomes the reference point for reload distances.
  if (!reloadLocationPrevious_) reloadLocationPrevious_ = userLocation_;

  // With no report date, the fix is reported now. Otherwise one timer is scheduled, and fixes that
  // arrive before it fires only replace userLocation_, so the timer reports the latest one.
  if (!reportLocationDate_) {
    reportLocationToDelegate();
  } else if (!reportLocationTimer_) {
    reportLocationTimer_ = platform::RunLoop::main().scheduleTimer(kReportInterval, [weak = weak_from_this()] {
      if (const auto self = weak.lock()) self->reportLocationToDelegate();
    });
  }
}

void ARTrackingManager::reportLocationToDelegate() {
  if (const auto delegate = delegateFor(Operation::didUpdateUserLocation)) {
    delegate->arTrackingManagerDidUpdateUserLocation(*this, userLocation_);
  }
  // With the default 75 m filter, moving 80 m from the reference signals a reload and makes the
  // current fix the new reference; moving 70 m does nothing.
  if (userLocation_ && reloadLocationPrevious_ &&
      userLocation_->distanceFrom(*reloadLocationPrevious_) > reloadDistanceFilter_) {
    reloadLocationPrevious_ = userLocation_;
    if (const auto delegate = delegateFor(Operation::didUpdateReloadLocation)) {
      delegate->arTrackingManagerDidUpdateReloadLocation(*this, userLocation_);
    }
  }
  // Ending any pending timer and stamping the date means the next fix waits a fresh 5 s.
  cancelReportLocationTimer();
  reportLocationDate_ = now();
}

double ARTrackingManager::calculatePitch() {
  const auto sample = motionManager_->accelerometerData();
  if (!sample) return 0.0;
  const platform::Acceleration& a = sample->acceleration;
  auto& f = lastAcceleration_;
  // Example: a filtered x of 0 and a sample x of 1 give 0.05, then 0.0975 on a second identical
  // sample.
  f.x = a.x * kPitchSmoothing + f.x * (1.0 - kPitchSmoothing);
  f.y = a.y * kPitchSmoothing + f.y * (1.0 - kPitchSmoothing);
  f.z = a.z * kPitchSmoothing + f.z * (1.0 - kPitchSmoothing);

  const double pitch = (platform::devicePitch(f, orientation_) + pitchPrevious_) * 0.5;
  pitchPrevious_ = pitch;
  return pitch;
}

double ARTrackingManager::azimuthFromUserToLocation(const platform::Location& location) const {
  if (!userLocation_) return 0.0;
  return azimuthBetween(userLocation_->coordinate(), location.coordinate());
}

double ARTrackingManager::azimuthBetween(const platform::Coordinate& from, const platform::Coordinate& to) {
  // The bearing comes from the differences from minus to, shifted by 180: a point due east gives
  // −90° → 90, due north gives 180° → 360, and identical points give 180.
  return std::atan2(from.longitude - to.longitude, (from.latitude - to.latitude) * kLatitudeScale) *
             (180.0 / std::numbers::pi) +
         180.0;
}

void ARTrackingManager::startDebugMode(LocationRef location) {
  debugLocation_ = location;
  userLocation_ = std::move(location);
}

// The given location is ignored; leaving debug mode also forgets the user location until the next
// accepted fix.
void ARTrackingManager::stopDebugMode(const LocationRef& /*location*/) {
  debugLocation_ = nullptr;
  userLocation_ = nullptr;
}

void ARTrackingManager::startLocationSearchTimer(bool resetStartTime) {
  cancelLocationSearchTimer();
  if (resetStartTime) locationSearchStartTime_ = now();
  scheduleLocationSearchTimer();
}

void ARTrackingManager::stopLocationSearchTimer(bool /*resetStartTime*/) {
  cancelLocationSearchTimer();
}

void ARTrackingManager::locationSearchTimerTick() {
  // Each tick swaps in a new timer, and that is what repeats the report; without a start time it
  // does neither, so the repetition ends.
  if (!locationSearchStartTime_) return;
  const double time = now();
  cancelLocationSearchTimer();
  scheduleLocationSearchTimer();
  if (const auto delegate = delegateFor(Operation::didFailToFindLocationAfter)) {
    delegate->arTrackingManagerDidFailToFindLocationAfter(*this, time - *locationSearchStartTime_);
  }
}

void ARTrackingManager::cancelLocationSearchTimer() {
  if (locationSearchTimer_) locationSearchTimer_->invalidate();
  locationSearchTimer_ = nullptr;
}

void ARTrackingManager::cancelReportLocationTimer() {
  if (reportLocationTimer_) reportLocationTimer_->invalidate();
  reportLocationTimer_ = nullptr;
}

void ARTrackingManager::scheduleLocationSearchTimer() {
  // The weak capture keeps the timer from owning the tracker; once the tracker is destroyed, the
  // action does nothing.
  locationSearchTimer_ = platform::RunLoop::main().scheduleTimer(kLocationSearchInterval, [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->locationSearchTimerTick();
  });
}

std::shared_ptr<ARTrackingManagerDelegate> ARTrackingManager::delegateFor(Operation operation) const {
  auto delegate = delegate_.lock();
  return delegate && delegate->implements(operation) ? delegate : nullptr;
}

}  // namespace ar
