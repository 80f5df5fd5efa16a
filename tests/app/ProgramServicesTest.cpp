#include <gtest/gtest.h>

#include "app/places/Settings.h"
#include "app/program/CommandLine.h"
#include "app/program/ProgramServices.h"
#include "platform/core/Console.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/RouteService.h"
#include "platform/maps/TileSource.h"

namespace {

app::CommandLine headless() {
  app::CommandLine commandLine;
  commandLine.headless = true;
  return commandLine;
}

TEST(ProgramServices, TheSettingsGiveTheTilesAndTheRouteOriginAndTheTilesGoWithTheRun) {
  app::Settings settings;
  settings.mapTileTemplate = "http://127.0.0.1:9/tiles/{z}/{x}/{y}.png";
  settings.mapTileAttribution = "Map: here";
  settings.routeServiceOrigin = "http://127.0.0.1:9";
  {
    const app::ProgramServices services(settings, headless());
    EXPECT_TRUE(services.playsScenario());
    ASSERT_NE(platform::MapServices::tileSource(), nullptr);
    EXPECT_EQ(platform::MapServices::tileSource()->attribution(), "Map: here");
    EXPECT_EQ(platform::RouteService::defaultOrigin(), "http://127.0.0.1:9");
  }
  EXPECT_EQ(platform::MapServices::tileSource(), nullptr);
}

TEST(ProgramServices, ATileTemplateThatCannotBeUsedIsOneLineAndTheMapGoesWithoutTiles) {
  app::Settings settings;
  settings.mapTileTemplate = "http://127.0.0.1:9/tiles/{z}.png";
  platform::ConsoleCapture console;
  const app::ProgramServices services(settings, headless());
  EXPECT_EQ(platform::MapServices::tileSource(), nullptr);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0].rfind("Map tiles: ", 0), 0u) << console.lines()[0];
}

}  // namespace
