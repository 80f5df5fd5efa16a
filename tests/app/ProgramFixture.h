#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/TestSettings.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tools/places-standin/PlacesStandin.h"

namespace program_test {

namespace fs = std::filesystem;

// The app of the test bundle: one screen with a panel, a title and a button
// (the program's own screens are not needed to test how it starts and runs).
constexpr const char* kTestMain = R"({
  "initialScreen": "home",
  "screens": [{"id": "home", "class": "ViewController",
    "view": {"class": "View", "backgroundColor": "white", "subviews": [
      {"class": "View", "frame": [20, 100, 335, 400], "backgroundColor": {"rgb255": [62, 92, 111]},
       "accessibilityIdentifier": "panel"},
      {"class": "Label", "frame": [20, 40, 335, 40], "text": "Places"},
      {"class": "Button", "frame": [20, 540, 120, 44], "title": "Cafe", "titleColor": "black"}]}}]
})";

constexpr const char* kTestTour = R"({"steps": [
  {"snapshot": "home"}, {"tap": {"text": "Cafe"}}, {"turn": {"heading": 90}}, {"wait": 1.5}, {"snapshot": "after"}]})";

// The real program, started black-box. Runs that need their own interface
// files use a hard link of it in a folder whose "resources" is a test
// bundle (the program takes the resources next to its executable first).
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standin.start().ok());
    fs::create_directories(folder / "bin" / "resources");
    fs::create_directories(folder / "config");
    std::error_code error;
    fs::create_hard_link(PLACEFINDER_PATH, program, error);
    if (error) fs::copy_file(PLACEFINDER_PATH, program);
    const fs::path resources = folder / "bin" / "resources";
    std::ofstream(resources / "Main.json") << kTestMain;
    std::ofstream(resources / "default-tour.json") << kTestTour;
    fs::copy_file(fs::path(PF_SOURCE_RESOURCES_DIR) / "default-scenario.json", resources / "default-scenario.json");
    writeSettings(resources / "settings.json", "");
  }

  // Settings that point every service at the local stand-in, as scripts/run writes them.
  void writeSettings(const fs::path& file, const std::string& extra) {
    const std::string origin = standin.origin();
    std::ofstream(file) << R"({"placesAPIKey": ")" << testing_support::kTestKey << R"(", "placesServiceOrigin": ")"
                        << origin << R"(", "mapTileTemplate": ")" << origin << R"(/tiles/{z}/{x}/{y}.png")"
                        << R"(, "routeServiceOrigin": ")" << origin << "\"" << extra << "}";
  }

  static standin::StandinOptions standinOptions() {
    standin::StandinOptions options;
    options.apiKey = testing_support::kTestKey;
    return options;
  }

  // No settings of the user running the tests take part.
  std::vector<std::string> environment() const {
    return {"XDG_CONFIG_HOME=" + (folder / "config").string(), "HOME=" + folder.string()};
  }

  standin::PlacesStandin standin{standinOptions()};
  fs::path folder = testing_support::makeTestFolder("program");
  fs::path program = folder / "bin" / "placefinder";
};

}  // namespace program_test
