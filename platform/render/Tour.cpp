/*
 * Reads a tour from JSON text into a list of typed steps. parse checks the outer object, then
 * hands each step to stepFrom, which dispatches on the step's one key to a reader for that kind.
 * Each reader throws a Fault with a short text at the first problem, and parse turns it into an
 * Error prefixed with the step's one-based number. load reads a whole file and puts the file's
 * path before any error. describe turns a parsed step back into a short phrase for messages.
 */
#include "platform/render/Tour.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json/JsonSerialization.h"

namespace platform {

namespace {

using nlohmann::json;

// Parsing stops at the first fault, which travels up as this.
struct Fault {
  std::string text;
};

Error tourError(const std::string& text) {
  return Error{Tour::kErrorDomain, 1, {{Error::kDescriptionKey, text}}};
}

double finite(const json& value, const std::string& what) {
  // Integers and floating numbers both pass is_number; a non-finite value is refused as well.
  if (!value.is_number() || !std::isfinite(value.get<double>())) throw Fault{what + " is not a number"};
  return value.get<double>();
}

std::string text(const json& value, const std::string& what) {
  // An empty string counts as missing, so a tap on the text "" is refused.
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) throw Fault{what + " is not a text"};
  return value.get<std::string>();
}

// A file name that stays inside the output folder.
bool isSnapshotName(const std::string& name) {
  // A leading dot rules out ".", ".." and hidden names, and with no slash or backslash allowed,
  // the name cannot leave the folder.
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

Tour::Tap tapFrom(const json& value) {
  Tour::Tap tap;
  if (value.is_array()) {
    // An array must hold exactly two numbers, x then y; [1, 2, 3] is refused.
    if (value.size() != 2) throw Fault{"\"tap\" is neither [x, y] nor an object"};
    tap.point = Point{finite(value[0], "x"), finite(value[1], "y")};
  } else if (value.is_object() && value.size() == 1 && value.contains("identifier")) {
    tap.identifier = text(value["identifier"], "\"identifier\"");
  } else if (value.is_object() && value.size() == 1 && value.contains("text")) {
    tap.text = text(value["text"], "\"text\"");
  } else {
    throw Fault{"\"tap\" needs [x, y], {\"identifier\": …} or {\"text\": …}"};
  }
  return tap;
}

Tour::Wheel wheelFrom(const json& value) {
  // Exactly these two keys are accepted; an extra key fails the step.
  if (!value.is_object() || value.size() != 2 || !value.contains("at") || !value.contains("notches") ||
      !value["at"].is_array() || value["at"].size() != 2) {
    throw Fault{"\"wheel\" needs {\"at\": [x, y], \"notches\": n}"};
  }
  const json& at = value["at"];
  return Tour::Wheel{Point{finite(at[0], "x"), finite(at[1], "y")}, finite(value["notches"], "\"notches\"")};
}

Tour::Turn turnFrom(const json& value) {
  // At least one entry is needed, and any key other than heading or tilt is refused.
  if (!value.is_object() || value.empty()) throw Fault{"\"turn\" needs \"heading\" or \"tilt\""};
  Tour::Turn turn;
  for (const auto& item : value.items()) {
    if (item.key() == "heading") {
      turn.heading = finite(item.value(), "\"heading\"");
      // The heading range is [0, 360), so 360 itself is rejected and has to be written as 0.
      if (*turn.heading < 0.0 || *turn.heading >= 360.0) throw Fault{"\"heading\" is not from 0 to 360"};
    } else if (item.key() == "tilt") {
      turn.tilt = finite(item.value(), "\"tilt\"");
    } else {
      throw Fault{"\"turn\" has an unknown entry \"" + item.key() + "\""};
    }
  }
  return turn;
}

// A fix is read as a scenario file reads it.
Tour::Fix fixFrom(const json& value) {
  // The fix is wrapped as the only event of a one-event script, {"events": [{"at": 0, "fix":
  // value}]}, and parsed by DeviceScript, so a tour and a scenario file accept the same keys.
  const auto script = DeviceScript::parse(json{{"events", json::array({json{{"at", 0}, {"fix", value}}})}}.dump());
  if (!script) {
    std::string problem = script.error().description();
    const std::string prefix = "event 0: ";
    // The script's message names event 0, which means nothing in a tour, so that prefix is
    // dropped.
    if (problem.rfind(prefix, 0) == 0) problem.erase(0, prefix.size());
    throw Fault{"\"fix\": " + problem};
  }
  // On success the event's reading holds a list of fixes, and the first is the step's fix.
  return Tour::Fix{std::get<std::vector<ScriptedFix>>(script.value().events.front().reading).front()};
}

Tour::Step stepFrom(const json& value) {
  // With one entry the step's kind is the object's only key, as in {"wait": 2}.
  if (!value.is_object() || value.size() != 1) throw Fault{"a step is an object with one entry"};
  const auto entry = value.begin();
  const std::string kind = entry.key();
  const json& argument = entry.value();
  if (kind == "wait") {
    const double seconds = finite(argument, "\"wait\"");
    if (seconds < 0.0) throw Fault{"\"wait\" is negative"};
    return Tour::Wait{seconds};
  }
  if (kind == "tap") return tapFrom(argument);
  if (kind == "wheel") return wheelFrom(argument);
  if (kind == "turn") return turnFrom(argument);
  if (kind == "fix") return fixFrom(argument);
  if (kind == "snapshot") {
    std::string name = text(argument, "\"snapshot\"");
    if (!isSnapshotName(name)) throw Fault{"\"snapshot\" must be a plain file name"};
    return Tour::Snapshot{std::move(name)};
  }
  throw Fault{"unknown step \"" + kind + "\""};
}

}  // namespace

Result<Tour> Tour::parse(std::string_view text) {
  const auto parsed = parseJson(text);
  if (!parsed) return tourError("the tour is not valid JSON");
  const json& root = parsed.value();
  if (!root.is_object() || !root.contains("steps") || !root["steps"].is_array()) {
    return tourError("the tour is not an object with a list of \"steps\"");
  }
  Tour tour;
  const json& steps = root["steps"];
  for (std::size_t i = 0; i < steps.size(); ++i) {
    try {
      tour.steps.push_back(stepFrom(steps[i]));
    } catch (const Fault& fault) {
      // Step numbers are one-based: a fault in steps[2] reads "step 3: ...".
      return tourError("step " + std::to_string(i + 1) + ": " + fault.text);
    }
  }
  return tour;
}

Result<Tour> Tour::load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return tourError("cannot read the tour file " + path.string());
  std::ostringstream content;
  content << file.rdbuf();
  auto tour = parse(content.str());
  // The path goes before parse's message, as in "tour.json: step 3: ...".
  if (!tour) return tourError(path.string() + ": " + tour.error().description());
  return tour;
}

std::string Tour::describe(const Step& step) {
  std::ostringstream words;
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, Wait>) {
          words << "wait " << s.seconds << " s";
        } else if constexpr (std::is_same_v<T, Tap>) {
          // The parser sets only one of point, identifier and text, so exactly one phrase is
          // written.
          if (s.point) words << "tap at " << s.point->x << ", " << s.point->y;
          if (!s.identifier.empty()) words << "tap on the identifier \"" << s.identifier << "\"";
          if (!s.text.empty()) words << "tap on the text \"" << s.text << "\"";
        } else if constexpr (std::is_same_v<T, Wheel>) {
          words << "wheel " << s.notches << " at " << s.at.x << ", " << s.at.y;
        } else if constexpr (std::is_same_v<T, Turn>) {
          words << "turn";
          if (s.heading) words << " to heading " << *s.heading;
          if (s.tilt) words << " to tilt " << *s.tilt;
        } else if constexpr (std::is_same_v<T, Fix>) {
          words << "fix at " << s.fix.coordinate.latitude << ", " << s.fix.coordinate.longitude;
        } else {
          // Snapshot is the only type left in the variant.
          words << "snapshot \"" << s.name << "\"";
        }
      },
      step);
  return words.str();
}

}  // namespace platform
