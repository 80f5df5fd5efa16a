#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"
#include "platform/geo/Coordinate.h"
#include "platform/geo/Heading.h"
#include "platform/sensors/Acceleration.h"
#include "platform/sensors/AuthorizationStatus.h"

namespace platform {

// A position fix as a script gives it; it is dated when it is played.
struct ScriptedFix {
  Coordinate coordinate;
  double altitude = 0.0;            // metres
  double horizontalAccuracy = 5.0;  // metres; negative when invalid
  double verticalAccuracy = 5.0;    // metres; negative when invalid
  double age = 0.0;                 // seconds before it is played that it was taken; negative: in the future
};

// What a device does over time: its location settings and readings at given
// seconds from the start. Hosts read it from a scenario file:
//
//   { "locationServicesEnabled": true, "authorization": "notDetermined",
//     "authorizationAnswer": "whenInUse",
//     "events": [ { "at": 0, "fix": { "latitude": 51.5, "longitude": -0.12,
//                   "altitude": 0, "horizontalAccuracy": 5, "verticalAccuracy": 5, "age": 0 } },
//                 { "at": 0, "fixes": [ {…}, {…} ] },
//                 { "at": 1, "heading": 90 },
//                 { "at": 1, "acceleration": { "x": 0, "y": -1, "z": 0 } } ] }
//
// Statuses: "notDetermined", "restricted", "denied", "always", "whenInUse".
// Every key but the coordinates is optional; "camera" is the host's own entry
// and left alone here; any other top-level entry is an error.
struct DeviceScript {
  static constexpr const char* kErrorDomain = "DeviceScript";

  using Reading = std::variant<std::vector<ScriptedFix>, Heading, Acceleration>;
  struct Event {
    double at = 0.0;  // seconds from the start, not negative
    Reading reading;
  };

  std::optional<bool> locationServicesEnabled;
  std::optional<AuthorizationStatus> authorizationStatus;
  std::optional<AuthorizationStatus> authorizationAnswer;
  std::vector<Event> events;

  // A script from scenario text; an error names the first thing wrong.
  static Result<DeviceScript> parse(std::string_view json);
  static Result<DeviceScript> load(const std::filesystem::path& path);
  // One fix as a scenario's event holds it, for other files that take fixes
  // (tours); an error says what is wrong with it.
  static Result<ScriptedFix> fixFrom(const nlohmann::json& value);
};

}  // namespace platform
