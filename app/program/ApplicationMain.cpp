#include "app/program/ApplicationMain.h"

#include <fstream>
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
#include "platform/core/ResourceBundle.h"

namespace app {

namespace {

constexpr const char* kDefaultScenario = "default-scenario";
constexpr const char* kDefaultTour = "default-tour";
constexpr const char* kDefaultOut = "snapshots";

int usageFault(const std::string& problem) {
  std::cerr << "placefinder: " << problem << std::endl;
  return CommandLine::kUsageStatus;
}

bool readable(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  return std::ifstream(path, std::ios::binary).good();
}

// The file named on the command line, else the resources' one; absent (with
// the message printed) when it cannot be read.
std::optional<std::filesystem::path> inputFile(const std::optional<std::filesystem::path>& given, const char* resource,
                                               const std::string& what) {
  const auto path = given ? given : platform::ResourceBundle::main().pathForResource(resource, "json");
  if (!path) {
    std::cerr << "placefinder: the resources hold no " << resource << ".json" << std::endl;
  } else if (!readable(*path)) {
    std::cerr << "placefinder: cannot read the " << what << " file " << path->string() << std::endl;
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
  if (settingsFile && !readable(*settingsFile))
    return usageFault("cannot read the settings file " + settingsFile->string());
  if (commandLine.picture && !readable(*commandLine.picture)) {
    return usageFault("cannot read the camera picture " + commandLine.picture->string());
  }
  ProgramRun run{commandLine, {}, {}, {}};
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
    std::cerr << "placefinder: " << settings.error().description() << std::endl;
    return 1;
  }
  AppSettings::install(std::move(settings).value());
  ARDebugOption::setEnabled(commandLine.debugAR);

  ar::registerInterfaceClasses();
  registerAppClasses();
  return commandLine.headless ? run.headless() : run.inWindow();
}

}  // namespace app
