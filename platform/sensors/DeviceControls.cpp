/*
 * Turns each key action into a fresh reading for the device. Turning rotates the stored heading,
 * tilting rebuilds gravity from the held orientation and a clamped tilt, and walking moves the
 * last fix along the heading by a flat-earth approximation. Readings go straight to the device.
 */
#include "platform/sensors/DeviceControls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/RunLoop.h"

namespace platform {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Metres per degree of latitude; enough for steps of a few metres.
constexpr double kMetresPerDegree = 111320.0;

// Gravity on the device's axes when it is held in `orientation` and tilted
// back by `tilt` degrees from upright.
Acceleration gravity(DeviceOrientation orientation, double tilt) {
  // Example: a tilt of 0 gives down -1 and back 0, so portrait reads (0, -1, 0); tilted back 90
  // degrees it reads about (0, 0, 1).
  const double down = -std::cos(tilt * kRadiansPerDegree);
  const double back = std::sin(tilt * kRadiansPerDegree);
  switch (orientation) {
    case DeviceOrientation::portraitUpsideDown:
      return {0, -down, back};
    case DeviceOrientation::landscapeLeft:
      return {down, 0, back};
    case DeviceOrientation::landscapeRight:
      return {-down, 0, back};
    // Portrait, and also unknown, face up, face down and any raw value cast in, all take the
    // portrait axes.
    default:
      return {0, down, back};
  }
}

}  // namespace

void DeviceControls::perform(Action action) {
  switch (action) {
    case Action::turnLeft:
      return turn(-kTurnStep);
    case Action::turnRight:
      return turn(kTurnStep);
    case Action::tiltUp:
      return tiltBy(kTiltStep);
    case Action::tiltDown:
      return tiltBy(-kTiltStep);
    case Action::stepForward:
      return walk(kWalkStep);
    case Action::stepBack:
      return walk(-kWalkStep);
  }
}

std::optional<DeviceControls::Action> DeviceControls::actionForKey(std::string_view keyName) {
  static constexpr std::pair<std::string_view, Action> keys[] = {
      {"Left", Action::turnLeft}, {"Right", Action::turnRight}, {"Up", Action::tiltUp},
      {"Down", Action::tiltDown}, {"W", Action::stepForward},   {"S", Action::stepBack},
  };
  for (const auto& [name, action] : keys) {
    if (name == keyName) return action;
  }
  return std::nullopt;
}

void DeviceControls::setOrientation(DeviceOrientation orientation) {
  orientation_ = orientation;
  // Tilting by zero keeps the tilt and resends gravity on the new orientation's axes.
  tiltBy(0.0);
}

void DeviceControls::turn(double degrees) {
  // With no heading, or a negative one, the turn starts from 0. Adding 360 before fmod keeps the
  // result in [0, 360): turning left 5 degrees from 2 gives 357.
  const double current = device_->heading() ? std::max(0.0, device_->heading()->trueHeading) : 0.0;
  device_->updateHeading(Heading{std::fmod(current + degrees + 360.0, 360.0)});
}

void DeviceControls::tiltBy(double degrees) {
  // Example: 83 plus a 5-degree step clamps to 85.
  tilt_ = std::clamp(tilt_ + degrees, -kMaximumTilt, kMaximumTilt);
  device_->updateAcceleration(gravity(orientation_, tilt_));
}

// Without a position there is nowhere to walk from.
void DeviceControls::walk(double metres) {
  const LocationRef& from = device_->location();
  if (!from) return;
  const double heading = device_->heading() ? std::max(0.0, device_->heading()->trueHeading) : 0.0;
  const Coordinate c = from->coordinate();
  // Heading 0 walks north and 90 walks east. A degree of longitude shrinks with the cosine of
  // latitude, and the 1e-9 floor keeps the division finite at the poles.
  const double north = metres * std::cos(heading * kRadiansPerDegree);
  const double east = metres * std::sin(heading * kRadiansPerDegree);
  const Coordinate to{
      std::clamp(c.latitude + north / kMetresPerDegree, -90.0, 90.0),
      c.longitude + east / (kMetresPerDegree * std::max(std::cos(c.latitude * kRadiansPerDegree), 1e-9))};
  // Wraps longitude into [-180, 180]: 181 becomes -179.
  const double longitude = std::remainder(to.longitude, 360.0);
  device_->updateLocations({Location::make({to.latitude, longitude}, from->altitude(), from->horizontalAccuracy(),
                                           from->verticalAccuracy(), RunLoop::main().now())});
}

}  // namespace platform
