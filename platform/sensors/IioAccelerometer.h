#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "platform/sensors/Acceleration.h"

namespace platform {

// An accelerometer of the kernel's industrial-I/O tree
// (`<root>/iio:deviceN/in_accel_{x,y,z}_raw`, scaled by `in_accel_scale`
// or by a scale per axis, turned by the device's mount matrix where the
// kernel gives one). The kernel reports the force that holds the device up,
// in m/s²: a device standing upright reads about +9.8 on y. Samples here are
// in units of gravity with gravity's own direction, on the device's axes, as
// the motion manager hands them out: upright reads about (0, -1, 0).
class IioAccelerometer {
 public:
  static constexpr const char* kDefaultRoot = "/sys/bus/iio/devices";
  static constexpr double kStandardGravity = 9.80665;  // m/s²

  // The first device under `root`, in the kernel's numbering, that has all
  // three axes and a scale; none when there is no such device.
  static std::optional<IioAccelerometer> find(const std::filesystem::path& root = kDefaultRoot);

  // One sample; none when a file cannot be read or holds no number (the
  // device went away, say).
  std::optional<Acceleration> read() const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  using Matrix = std::array<std::array<double, 3>, 3>;

  explicit IioAccelerometer(std::filesystem::path folder);

  std::filesystem::path folder_;
  Matrix mount_{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

}  // namespace platform
