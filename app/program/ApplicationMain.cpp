#include "app/program/ApplicationMain.h"

#include <optional>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/places/AppSettings.h"
#include "app/program/CommandLine.h"
#include "app/program/ProgramRun.h"
#include "app/program/SettingsLocation.h"
#include "app/screens/ARDebugOption.h"
#include "app/screens/AppClasses.h"
#include "ar/InterfaceClasses.h"
#include "platform/capture/PictureFile.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/PrintableText.h"
#include "platform/core/ResourceBundle.h"

namespace app {

namespace {

constexpr const char* kDefaultScenario = "default-scenario";
constexpr const char* kDefaultTour = "default-tour";
constexpr const char* kDefaultOut = "snapshots";

// Every line of standard error: file names and settings come from outside,
// so their control characters are shown, not sent to the terminal.
void errorLine(const std::string& text) {
  std::cerr << "placefinder: " << platform::printableText(text) << std::endl;
}

int usageFault(const std::string& problem) {
  errorLine(problem);
  return CommandLine::kUsageStatus;
}

// Why the file cannot serve as input ("is not a regular file"), absent
// when it can: every file is read through the one bounded reader, so a
// device, a FIFO or a huge file is refused here, before anything starts.
std::optional<std::string> inputProblem(const std::filesystem::path& path) {
  const auto content = platform::readBoundedFile(path);
  if (!content) return content.error().description();
  return std::nullopt;
}

// The file named on the command line, else the resources' one; absent (with
// the message printed) when it cannot be read.
std::optional<std::filesystem::path> inputFile(const std::optional<std::filesystem::path>& given, const char* resource,
                                               const std::string& what) {
  const auto path = given ? given : platform::ResourceBundle::main().pathForResource(resource, "json");
  if (!path) {
    errorLine(std::string("the resources hold no ") + resource + ".json");
  } else if (const auto problem = inputProblem(*path)) {
    errorLine("the " + what + " file " + path->string() + " " + *problem);
  } else {
    return path;
  }
  return std::nullopt;
}

platform::Result<Settings> loadSettings(const std::optional<std::filesystem::path>& file) {
  if (file) return Settings::load(*file);
  return Settings::loadFromBundle(platform::ResourceBundle::main());
}

}  // namespace

int applicationMain(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = CommandLine::parse(arguments);
  if (!parsed) return usageFault(parsed.error().description());
  const CommandLine& commandLine = parsed.value();
  if (commandLine.help) {
    std::cout << CommandLine::usage();
    return 0;
  }

  const auto settingsFile =
      commandLine.settings ? commandLine.settings : SettingsLocation::userFile(SettingsLocation::fromProcess());
  if (settingsFile) {
    if (const auto problem = inputProblem(*settingsFile))
      return usageFault("the settings file " + settingsFile->string() + " " + *problem);
  }
  ProgramRun run{commandLine, {}, {}, {}, {}};
  // The camera picture is decoded now, once, and the camera shows this very
  // decoding: a file the camera could not show (no picture, truncated, beyond
  // the pixel budget) ends the start with one line instead of a black camera,
  // and one replaced or cut later changes nothing.
  if (commandLine.picture) {
    auto picture = platform::loadCameraPicture(*commandLine.picture);
    if (!picture) return usageFault(picture.error().description());
    run.picture = std::move(picture).value();
  }
  const auto scenario = inputFile(commandLine.scenario, kDefaultScenario, "scenario");
  if (!scenario) return CommandLine::kUsageStatus;
  run.scenario = *scenario;
  if (commandLine.headless) {
    const auto tour = inputFile(commandLine.tour, kDefaultTour, "tour");
    if (!tour) return CommandLine::kUsageStatus;
    run.tour = *tour;
    run.out = commandLine.out.value_or(kDefaultOut);
    std::error_code error;
    std::filesystem::create_directories(run.out, error);
    if (error || !std::filesystem::is_directory(run.out, error)) {
      return usageFault("cannot make the folder " + run.out.string());
    }
  }

  auto settings = loadSettings(settingsFile);
  if (!settings) {
    errorLine(settings.error().description());
    return 1;
  }
  AppSettings::install(std::move(settings).value());
  ARDebugOption::setEnabled(commandLine.debugAR);

  ar::registerInterfaceClasses();
  registerAppClasses();
  return commandLine.headless ? run.headless() : run.inWindow();
}

}  // namespace app
