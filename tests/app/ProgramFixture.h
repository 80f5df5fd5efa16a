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

// The real program with its own resources, started black-box, with the
// user's settings file pointing every service at the local stand-in.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standin.start().ok());
    fs::create_directories(userSettings.parent_path());
    writeSettings(userSettings, "");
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

  // No settings or tile cache of the user running the tests take part.
  std::vector<std::string> environment() const {
    return {"XDG_CONFIG_HOME=" + (folder / "config").string(), "XDG_CACHE_HOME=" + (folder / "cache").string(),
            "HOME=" + folder.string()};
  }

  standin::PlacesStandin standin{standinOptions()};
  fs::path folder = testing_support::makeTestFolder("program");
  fs::path userSettings = folder / "config" / "placefinder" / "settings.json";
  fs::path program = PLACEFINDER_PATH;
};

}  // namespace program_test
