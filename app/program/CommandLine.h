#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace app {

// What the `placefinder` command was asked to do. parse() reads the
// arguments (without the program name); an error's description is the one
// line the program prints before it exits with kUsageStatus.
struct CommandLine {
  static constexpr const char* kErrorDomain = "CommandLine";
  static constexpr int kUsageStatus = 2;
  static constexpr double kMinimumScale = 0.5;
  static constexpr double kMaximumScale = 4.0;

  enum class Camera { scenario, synthetic, v4l2, none, picture };

  bool help = false;
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> scenario;
  bool headless = false;
  std::optional<std::filesystem::path> tour;
  std::optional<std::filesystem::path> out;
  std::optional<double> scale;
  Camera camera = Camera::scenario;              // scenario: whatever the scenario file says
  std::optional<std::filesystem::path> picture;  // with Camera::picture
  bool debugAR = false;

  static platform::Result<CommandLine> parse(const std::vector<std::string>& arguments);
  // The text of `placefinder --help`.
  static std::string usage();
};

}  // namespace app
