/*
 * Turns the program's arguments into a CommandLine and gives the help text. parse first looks for
 * a help flag anywhere, which ends the parse at once; otherwise it walks the options left to
 * right, with each option allowed once and each value option taking the next argument. Any fault
 * is thrown as a Fault and becomes one usage error. Only after the loop does it check that --tour
 * and --out come with --headless.
 */
#include "app/program/CommandLine.h"

#include <cmath>
#include <set>

namespace app {

namespace {

// Every description ends with a pointer to the help text, e.g. "--tour needs --headless (see
// placefinder --help)".
platform::Error usageError(const std::string& problem) {
  return platform::Error{
      CommandLine::kErrorDomain, 1, {{platform::Error::kDescriptionKey, problem + " (see placefinder --help)"}}};
}

// Thrown inside parse's loop and caught once around it, so any check can end the parse with its
// text.
struct Fault {
  std::string text;
};

std::optional<double> scaleFrom(const std::string& text) {
  std::size_t used = 0;
  double value = 0.0;
  try {
    // stod throws on text with no number or one out of double's range ("1e999"), and both become
    // absent.
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // used must reach the end, so "2x" (2 read, used 1) is refused; the bounds are inclusive: "4" is
  // taken, "4.5" is not.
  if (used != text.size() || !std::isfinite(value) || value < CommandLine::kMinimumScale ||
      value > CommandLine::kMaximumScale) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

platform::Result<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments) {
  CommandLine line;
  // Help wins over every other argument, even a wrong one or a value: "--bogus -h" prints the
  // usage.
  for (const auto& argument : arguments) line.help = line.help || argument == "--help" || argument == "-h";
  if (line.help) return line;
  std::set<std::string> seen;
  try {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& option = arguments[i];
      if (option == "--headless" || option == "--debug-ar") {
        // seen holds the flags and the value options alike, so a repeat of either is refused.
        if (!seen.insert(option).second) throw Fault{option + " is given twice"};
        (option == "--headless" ? line.headless : line.debugAR) = true;
        continue;
      }
      static const std::set<std::string> withValue = {"--settings", "--scenario", "--tour",
                                                      "--out",      "--scale",    "--camera"};
      if (!withValue.contains(option)) {
        // The prefix test tells "-x" (unknown option) from "foo" (unexpected argument).
        throw Fault{option.rfind("-", 0) == 0 ? "unknown option " + option : "unexpected argument " + option};
      }
      if (!seen.insert(option).second) throw Fault{option + " is given twice"};
      // An empty next argument counts as missing; one starting with "-" is still taken as the
      // value, so "--out --headless" sets out to "--headless".
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) throw Fault{option + " needs a value"};
      const std::string& value = arguments[++i];
      if (option == "--settings") line.settings = value;
      if (option == "--scenario") line.scenario = value;
      if (option == "--tour") line.tour = value;
      if (option == "--out") line.out = value;
      if (option == "--scale") {
        line.scale = scaleFrom(value);
        if (!line.scale) throw Fault{"--scale needs a number from 0.5 to 4, not " + value};
      }
      if (option == "--camera") {
        if (value == "synthetic") {
          line.camera = Camera::synthetic;
        } else if (value == "v4l2") {
          line.camera = Camera::v4l2;
        } else if (value == "none") {
          line.camera = Camera::none;
        } else {
          // Any other word is a picture file: "--camera photo.png" sets the camera to picture and
          // picture to that path.
          line.camera = Camera::picture;
          line.picture = value;
        }
      }
    }
  } catch (const Fault& fault) {
    return usageError(fault.text);
  }
  // The flags are checked after the loop, so order does not matter: "--tour t.json --headless" is
  // accepted.
  if (!line.headless && line.tour) return usageError("--tour needs --headless");
  if (!line.headless && line.out) return usageError("--out needs --headless");
  return line;
}

std::string CommandLine::usage() {
  return R"(usage: placefinder [options]

Runs the place finder in a window, or without one through a tour.

  --settings FILE   settings file (default: $XDG_CONFIG_HOME/placefinder/settings.json
                    when it exists, else the settings.json of the resources)
  --scenario FILE   the device: location settings, fixes, headings, accelerometer,
                    camera (default: default-scenario.json of the resources)
  --camera KIND     synthetic, v4l2 (the machine's camera when there is one), none,
                    or a PNG or JPEG file shown as the camera picture; overrides
                    the scenario's "camera"
  --scale N         pixels per point, 0.5 to 4 (window: 2 on a tall display, else 1;
                    headless: 2)
  --debug-ar        open the AR view with its debug display
  --headless        no window: run a tour on a manual clock and write its snapshots
  --tour FILE       with --headless: the tour (default: default-tour.json of the resources)
  --out DIR         with --headless: where the snapshots go (default: ./snapshots)
  -h, --help        this text

In the window the arrow keys turn and tilt the device, W and S walk it, O turns
the interface, B sends the app to the background and back.

Exit status: 0 done, 1 the program could not start or the tour failed,
2 bad arguments or a file that cannot be read.
)";
}

}  // namespace app
