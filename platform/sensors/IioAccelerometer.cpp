/*
 * Finds and reads a kernel industrial-I/O accelerometer through its sysfs text files. find lists
 * the iio:deviceN folders, sorts them by N and takes the first that has a raw file and a scale for
 * every axis. The constructor then loads a mount matrix, keeping the identity when none parses.
 * Each read rereads the raw values and scales, rotates them by the matrix and turns the holding
 * force into units of gravity.
 */
#include "platform/sensors/IioAccelerometer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr const char* kAxes[3] = {"x", "y", "z"};

// A whole number or a decimal, alone on the file's first line.
std::optional<double> readNumber(const std::filesystem::path& path) {
  std::ifstream file(path);
  double value = 0.0;
  // A missing file, text that is not a number, or an infinite or NaN value all give none.
  if (!(file >> value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> scaleOf(const std::filesystem::path& folder, int axis) {
  // A shared scale, when readable, is used for every axis ahead of any per-axis scale.
  if (auto shared = readNumber(folder / "in_accel_scale")) return shared;
  return readNumber(folder / ("in_accel_" + std::string(kAxes[axis]) + "_scale"));
}

bool hasAccelerometer(const std::filesystem::path& folder) {
  std::error_code error;
  for (int axis = 0; axis < 3; ++axis) {
    // The error_code form keeps exists from throwing; an error counts as a missing file.
    if (!std::filesystem::exists(folder / ("in_accel_" + std::string(kAxes[axis]) + "_raw"), error)) return false;
    if (!scaleOf(folder, axis)) return false;
  }
  return true;
}

// "iio:device12" gives 12; other names give none.
std::optional<long> deviceNumber(const std::string& name) {
  constexpr std::string_view prefix = "iio:device";
  // At least one character must follow the prefix, so "iio:device" alone gives none.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string digits = name.substr(prefix.size());
  // Nine digits at most keep stol within range even for a 32-bit long, and "iio:device1a" gives
  // none.
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stol(digits);
}

// "1, 0, 0; 0, 1, 0; 0, 0, 1": rows that turn the sensor's axes into the device's.
template <typename Matrix>
bool parseMatrix(const std::string& text, Matrix& matrix) {
  std::string cleaned = text;
  // Semicolons become commas so that one separator read sits between each pair of the nine
  // numbers; any single non-space character is accepted there.
  std::replace(cleaned.begin(), cleaned.end(), ';', ',');
  std::istringstream in(cleaned);
  // Parsing goes into a copy, so a malformed matrix leaves the stored one untouched.
  Matrix parsed{};
  for (int i = 0; i < 9; ++i) {
    double value = 0.0;
    if (!(in >> value) || !std::isfinite(value)) return false;
    parsed[static_cast<std::size_t>(i / 3)][static_cast<std::size_t>(i % 3)] = value;
    char comma = 0;
    if (i < 8 && !(in >> comma)) return false;
  }
  matrix = parsed;
  return true;
}

}  // namespace

IioAccelerometer::IioAccelerometer(std::filesystem::path folder) : folder_(std::move(folder)) {
  // The axis-specific file is tried before the device-wide one, and the first that parses wins.
  for (const char* name : {"in_accel_mount_matrix", "mount_matrix"}) {
    std::ifstream file(folder_ / name);
    std::string line;
    if (std::getline(file, line) && parseMatrix(line, mount_)) break;
  }
}

std::optional<IioAccelerometer> IioAccelerometer::find(const std::filesystem::path& root) {
  std::error_code error;
  std::vector<std::pair<long, std::filesystem::path>> devices;
  // An unreadable root or an error in the middle of the listing ends the walk, keeping what was
  // found so far.
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (const auto number = deviceNumber(it->path().filename().string())) devices.emplace_back(*number, it->path());
  }
  // Pairs sort by number first, so iio:device2 comes before iio:device10, the reverse of a name
  // sort.
  std::sort(devices.begin(), devices.end());
  for (const auto& [number, folder] : devices)
    if (hasAccelerometer(folder)) return IioAccelerometer(folder);
  return std::nullopt;
}

std::optional<Acceleration> IioAccelerometer::read() const {
  std::array<double, 3> sensor{};
  for (int axis = 0; axis < 3; ++axis) {
    const auto raw = readNumber(folder_ / ("in_accel_" + std::string(kAxes[axis]) + "_raw"));
    const auto scale = scaleOf(folder_, axis);
    if (!raw || !scale) return std::nullopt;
    sensor[static_cast<std::size_t>(axis)] = *raw * *scale;
  }
  // Device axes by the mount matrix; then from the holding force to gravity.
  std::array<double, 3> device{};
  for (std::size_t row = 0; row < 3; ++row)
    for (std::size_t column = 0; column < 3; ++column) device[row] += mount_[row][column] * sensor[column];
  // Negation turns the holding force into gravity's direction: an upright device reads 9.80665 on
  // y, which gives (0, -1, 0).
  return Acceleration{-device[0] / kStandardGravity, -device[1] / kStandardGravity, -device[2] / kStandardGravity};
}

}  // namespace platform
