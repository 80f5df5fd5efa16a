/*
 * Sets up a run's process-wide services in the constructor and takes them down in the destructor.
 * These are the map tile source, the route service's origin and, for window runs, the device
 * source, whose kind decides playsScenario.
 */
#include "app/program/ProgramServices.h"

#include <filesystem>

#include "platform/core/Console.h"
#include "platform/maps/HttpTileSource.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/RouteService.h"
#include "platform/maps/TileCacheFolder.h"
#include "platform/sensors/DeviceSource.h"

namespace app {

namespace {

void installTileSource(const Settings& settings, bool headless) {
  // An empty path means tiles are kept in memory only. Headless runs always get it, and a window
  // run gets it when there is no default cache folder.
  const std::filesystem::path cache =
      headless ? std::filesystem::path{} : platform::defaultTileCacheFolder().value_or(std::filesystem::path{});
  auto source = platform::HttpTileSource::make(settings.mapTileTemplate, settings.mapTileAttribution, cache);
  if (!source) {
    // The map still shows its graticule and markers.
    platform::Console::line("Map tiles: " + source.error().description());
    return;
  }
  platform::MapServices::setTileSource(source.value());
}

}  // namespace

ProgramServices::ProgramServices(const Settings& settings, const CommandLine& commandLine) {
  installTileSource(settings, commandLine.headless);
  platform::RouteService::setDefaultOrigin(settings.routeServiceOrigin);
  // A headless run installs no device source and keeps playsScenario_ at true, although the
  // destructor still calls uninstallDeviceSource.
  if (commandLine.headless) return;
  platform::DeviceSourceOptions options;
  options.scenarioGiven = commandLine.scenario.has_value();
  // Any source other than the system services means the scenario's readings are to be played.
  playsScenario_ = platform::installDeviceSource(options) != platform::DeviceSource::systemServices;
}

ProgramServices::~ProgramServices() {
  platform::uninstallDeviceSource();
  platform::MapServices::setTileSource(nullptr);
}

}  // namespace app
