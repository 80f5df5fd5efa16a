#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Result.h"
#include "platform/sensors/DeviceScript.h"
#include "platform/ui/Geometry.h"

namespace platform {

// A walk through a program without a window, read from a JSON file:
//
//   { "steps": [
//       { "wait": 2 },                                   seconds on the run loop's clock, at most 3600
//       { "tap": [187, 300] },                           a point of the screen, in points
//       { "tap": { "identifier": "btnArview" } },        the centre of the view with this identifier
//       { "tap": { "text": "Cafe" } },                   the centre of the label or button showing it
//       { "wheel": { "at": [187, 300], "notches": -4 } }, mouse-wheel notches over a point (up positive)
//       { "turn": { "heading": 90, "tilt": 10 } },       compass degrees; degrees from upright (either may be left out)
//       { "fix": { "latitude": 51.51, "longitude": -0.13, "horizontalAccuracy": 20 } },
//       { "snapshot": "home" } ] }                       the screen as home.png in the output folder
//
// A fix takes the keys of a scenario file's fix. Snapshot names are file
// names of letters, digits, "-", "_" and "." (not first), nothing else.
struct Tour {
  static constexpr const char* kErrorDomain = "Tour";
  static constexpr double kLongestWaitSeconds = 3600.0;

  struct Wait {
    double seconds = 0.0;
  };
  struct Tap {
    std::optional<Point> point;
    std::string identifier;
    std::string text;
  };
  struct Wheel {
    Point at;
    double notches = 0.0;
  };
  struct Turn {
    std::optional<double> heading;  // degrees, 0 north, 90 east
    std::optional<double> tilt;     // degrees from upright, positive with the camera looking up
  };
  struct Fix {
    ScriptedFix fix;
  };
  struct Snapshot {
    std::string name;
  };
  using Step = std::variant<Wait, Tap, Wheel, Turn, Fix, Snapshot>;

  std::vector<Step> steps;

  // An error names the first step that is wrong ("step 3: ...").
  static Result<Tour> parse(std::string_view json);
  // The same from a file; an error names the file.
  static Result<Tour> load(const std::filesystem::path& path);

  // A step in words, for messages: "tap on the text \"Cafe\"".
  static std::string describe(const Step& step);
};

}  // namespace platform
