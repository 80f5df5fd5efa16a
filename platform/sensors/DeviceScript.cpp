/*
 * Parses a JSON scenario into a DeviceScript: top-level settings, authorisation statuses and a
 * list of timed events that each carry one reading. The helpers throw a Fault whose text says
 * where parsing stopped, and parse, fixFrom and load catch it and return it as an Error in the
 * script's domain with code 1. load reads the file within a bound, parses it and prefixes the file
 * name to any failure.
 */
#include "platform/sensors/DeviceScript.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/BoundedFile.h"
#include "platform/core/PrintableText.h"
#include "platform/json/JsonSerialization.h"

namespace platform {
namespace {

using nlohmann::json;

// Parsing stops at the first fault, which travels up as this.
struct Fault {
  std::string text;
};

Error errorFor(const std::string& text) {
  return Error{DeviceScript::kErrorDomain, 1, {{Error::kDescriptionKey, text}}};
}

// A present value must be a number that is finite as a double; a missing one takes the fallback,
// or is a fault when there is none.
double number(const json& object, const char* key, std::optional<double> fallback, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (fallback) return *fallback;
    throw Fault{where + ": \"" + key + "\" is missing"};
  }
  if (!it->is_number() || !std::isfinite(it->get<double>())) throw Fault{where + ": \"" + key + "\" is not a number"};
  return it->get<double>();
}

AuthorizationStatus status(const json& value, const char* key) {
  static const std::pair<const char*, AuthorizationStatus> names[] = {
      {"notDetermined", AuthorizationStatus::notDetermined},
      {"restricted", AuthorizationStatus::restricted},
      {"denied", AuthorizationStatus::denied},
      {"always", AuthorizationStatus::authorizedAlways},
      {"whenInUse", AuthorizationStatus::authorizedWhenInUse},
  };
  // Names match exactly, so a non-string or an unlisted name such as "authorizedAlways" is a fault
  // that names the key.
  if (value.is_string()) {
    for (const auto& [name, s] : names) {
      if (value.get<std::string>() == name) return s;
    }
  }
  throw Fault{std::string("\"") + key + "\" is not a known authorisation status"};
}

ScriptedFix fixFrom(const json& value, const std::string& where) {
  if (!value.is_object()) throw Fault{where + ": a fix is not an object"};
  ScriptedFix fix;
  fix.coordinate = {number(value, "latitude", std::nullopt, where), number(value, "longitude", std::nullopt, where)};
  if (!fix.coordinate.isValid()) throw Fault{where + ": the coordinate is out of range"};
  // Each optional field falls back to the value ScriptedFix starts with.
  fix.altitude = number(value, "altitude", fix.altitude, where);
  fix.horizontalAccuracy = number(value, "horizontalAccuracy", fix.horizontalAccuracy, where);
  fix.verticalAccuracy = number(value, "verticalAccuracy", fix.verticalAccuracy, where);
  fix.age = number(value, "age", fix.age, where);
  return fix;
}

DeviceScript::Event eventFrom(const json& value, std::size_t index) {
  const std::string where = "event " + std::to_string(index);
  if (!value.is_object()) throw Fault{where + ": not an object"};
  DeviceScript::Event event;
  event.at = number(value, "at", std::nullopt, where);
  // "at" may be 0 or any larger finite number; events stay in file order, and nothing here sorts
  // them by time.
  if (event.at < 0) throw Fault{where + ": \"at\" is negative"};
  // One reading per event, checked in this order: an event holding both "fix" and "heading" keeps
  // the fix and ignores the heading.
  if (value.contains("fix")) {
    event.reading = std::vector<ScriptedFix>{fixFrom(value["fix"], where)};
  } else if (value.contains("fixes")) {
    const json& list = value["fixes"];
    // Each fix in the list is checked with the same event label, so a fault names the event but
    // not the fix's place in the list.
    if (!list.is_array() || list.empty()) throw Fault{where + ": \"fixes\" is not a list of fixes"};
    std::vector<ScriptedFix> fixes;
    for (const json& fix : list) fixes.push_back(fixFrom(fix, where));
    event.reading = std::move(fixes);
  } else if (value.contains("heading")) {
    event.reading = Heading{number(value, "heading", std::nullopt, where)};
  } else if (value.contains("acceleration")) {
    const json& a = value["acceleration"];
    if (!a.is_object()) throw Fault{where + ": \"acceleration\" is not an object"};
    // Missing axes read as 0, so {"y": -1} gives (0, -1, 0).
    event.reading = Acceleration{number(a, "x", 0.0, where), number(a, "y", 0.0, where), number(a, "z", 0.0, where)};
  } else {
    throw Fault{where + ": no fix, fixes, heading or acceleration"};
  }
  return event;
}

// The first top-level entry a scenario file may not hold.
std::optional<std::string> unknownEntry(const json& root) {
  static const std::set<std::string> kKnown = {"locationServicesEnabled", "authorization", "authorizationAnswer",
                                               "events", "camera"};
  // nlohmann::json keeps object keys sorted, so the key reported is the alphabetically first
  // unknown one.
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!kKnown.contains(it.key())) return it.key();
  }
  return std::nullopt;
}

}  // namespace

Result<DeviceScript> DeviceScript::parse(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed) return errorFor("the scenario is " + jsonProblem(parsed.error()));
  const json root = std::move(parsed).value();
  if (!root.is_object()) return errorFor("the scenario is not a JSON object");
  try {
    // A misspelt entry would otherwise leave a scenario that silently does nothing.
    if (const auto unknown = unknownEntry(root)) throw Fault{"unknown entry \"" + printableText(*unknown) + "\""};
    DeviceScript script;
    // Every top-level entry is optional; an absent one leaves DeviceScript's default.
    if (const auto it = root.find("locationServicesEnabled"); it != root.end()) {
      if (!it->is_boolean()) throw Fault{"\"locationServicesEnabled\" is not true or false"};
      script.locationServicesEnabled = it->get<bool>();
    }
    if (const auto it = root.find("authorization"); it != root.end()) {
      script.authorizationStatus = status(*it, "authorization");
    }
    if (const auto it = root.find("authorizationAnswer"); it != root.end()) {
      script.authorizationAnswer = status(*it, "authorizationAnswer");
    }
    if (const auto events = root.find("events"); events != root.end()) {
      if (!events->is_array()) throw Fault{"\"events\" is not a list"};
      // Events are counted from 0 in messages, so the first one is "event 0".
      for (std::size_t i = 0; i < events->size(); ++i) script.events.push_back(eventFrom((*events)[i], i));
    }
    return script;
  } catch (const Fault& fault) {
    return errorFor(fault.text);
  }
}

Result<ScriptedFix> DeviceScript::fixFrom(const json& value) {
  try {
    // Faults here read like "the fix: \"latitude\" is missing".
    return platform::fixFrom(value, "the fix");
  } catch (const Fault& fault) {
    return errorFor(fault.text);
  }
}

Result<DeviceScript> DeviceScript::load(const std::filesystem::path& path) {
  const auto text = readBoundedFile(path);
  // Messages carry only the file name, not the full path; a read failure appends the read error,
  // and a parse failure puts "name: " in front of the parse message.
  if (!text) return errorFor("the scenario file " + path.filename().string() + " " + text.error().description());
  auto script = parse(text.value());
  if (!script) return errorFor(path.filename().string() + ": " + script.error().description());
  return script;
}

}  // namespace platform
