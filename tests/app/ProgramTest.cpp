#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ProgramFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using program_test::ProgramTest;
using testing_support::ChildProcess;

TEST_F(ProgramTest, HelpDocumentsTheOptionsOnStandardOutput) {
  ChildProcess run(PLACEFINDER_PATH, {"--help"}, environment());
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.waitForExit(), 0);
  const std::string help = run.allOutput();
  EXPECT_EQ(help.rfind("usage: placefinder", 0), 0u) << help;
  for (const char* option : {"--settings", "--scenario", "--headless", "--camera", "--debug-ar"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run.allErrors(), "");
}

TEST_F(ProgramTest, BadArgumentsAndUnreadableFilesExitTwoWithOneLine) {
  const std::string missing = (folder / "missing.json").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {{"--bogus"}, "placefinder: unknown option --bogus (see placefinder --help)"},
      {{"--scale", "9"}, "placefinder: --scale needs a number from 0.5 to 4, not 9 (see placefinder --help)"},
      {{"--tour", "t.json"}, "placefinder: --tour needs --headless (see placefinder --help)"},
      {{"--settings", missing}, "placefinder: cannot read the settings file " + missing},
      {{"--settings", folder.string()}, "placefinder: cannot read the settings file " + folder.string()},
      {{"--scenario", missing}, "placefinder: cannot read the scenario file " + missing},
      {{"--headless", "--tour", missing}, "placefinder: cannot read the tour file " + missing},
      {{"--camera", missing}, "placefinder: cannot read the camera picture " + missing},
      {{"--headless", "--out", (userSettings / "x").string()},
       "placefinder: cannot make the folder " + (userSettings / "x").string()},
  };
  for (const auto& c : cases) {
    ChildProcess run(program, c.arguments, environment());
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.waitForExit(), 2) << c.line;
    EXPECT_EQ(run.allErrors(), c.line + "\n");
  }
}

TEST_F(ProgramTest, ABadSettingsFileExitsOneNamingTheFileAndNeverTheKey) {
  const fs::path& file = userSettings;
  // The user's own file is the one read when the command line names none.
  writeSettings(file, R"(, "placesServiceOrigins": "http://10.1.2.3:5000")");
  ChildProcess run(program, {"--headless", "--out", (folder / "shots").string()}, environment());
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.waitForExit(), 1);
  const std::string errors = run.allErrors();
  EXPECT_EQ(
      errors.rfind(
          "placefinder: Settings file " + file.string() + ": holds an unknown setting \"placesServiceOrigins\"", 0),
      0u)
      << errors;
  EXPECT_EQ(errors.find(testing_support::kTestKey), std::string::npos);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
}

TEST_F(ProgramTest, HeadlessTourWritesItsSnapshotsTheSameEveryTime) {
  // Into the map screen, whose places, tiles and markers come from the stand-in.
  const fs::path tour = folder / "tour.json";
  std::ofstream(tour) << R"({"steps": [{"snapshot": "home"}, {"tap": {"text": "Cafe"}}, {"wait": 2},
    {"wheel": {"at": [187, 355], "notches": -6}}, {"wait": 1}, {"snapshot": "map"}]})";
  std::vector<std::string> pictures;
  for (const char* name : {"first", "second"}) {
    const fs::path out = folder / name;
    ChildProcess run(program, {"--headless", "--tour", tour.string(), "--out", out.string()}, environment());
    ASSERT_TRUE(run.started());
    ASSERT_EQ(run.waitForExit(60.0), 0) << run.allErrors();
    const std::string output = run.allOutput();
    // The app's own console lines come between.
    EXPECT_NE(output.find("placefinder: wrote " + (out / "home.png").string() + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find("placefinder: wrote " + (out / "map.png").string() + "\n"), std::string::npos) << output;
    std::ostringstream png;
    png << std::ifstream(out / "map.png", std::ios::binary).rdbuf();
    pictures.push_back(png.str());
    EXPECT_GT(pictures.back().size(), 1000u);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(ProgramTest, ACategoryLeftAtOnceLeavesTheHomeGridForTheNextTap) {
  const fs::path tour = folder / "tour.json";
  std::ofstream(tour) << R"({"steps": [{"wait": 1}, {"tap": {"text": "Cafe"}}, {"tap": {"text": "< Back"}},
    {"wait": 2}, {"tap": {"text": "Banks"}}, {"wait": 1}, {"snapshot": "banks"}]})";
  ChildProcess run(program, {"--headless", "--tour", tour.string(), "--out", (folder / "shots").string()},
                   environment());
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.waitForExit(60.0), 0) << run.allErrors();
  EXPECT_TRUE(fs::exists(folder / "shots" / "banks.png"));
}

TEST_F(ProgramTest, ATourStepThatFindsNothingFailsTheRunAndIsNamed) {
  const fs::path tour = folder / "tour.json";
  std::ofstream(tour) << R"({"steps": [{"wait": 0.5}, {"tap": {"identifier": "btnArview"}}, {"snapshot": "never"}]})";
  ChildProcess run(program, {"--headless", "--tour", tour.string(), "--out", (folder / "shots").string()},
                   environment());
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.waitForExit(60.0), 1);
  EXPECT_EQ(run.allErrors(), "placefinder: tour " + tour.string() +
                                 ": step 2 (tap on the identifier \"btnArview\"): no such view on the screen\n");
  EXPECT_FALSE(fs::exists(folder / "shots" / "never.png"));
}

}  // namespace
