#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
  const std::string garbage = (folder / "garbage.png").string();
  std::ofstream(garbage) << "not a picture at all";
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {{"--bogus"}, "placefinder: unknown option --bogus (see placefinder --help)"},
      {{"--scale", "9"}, "placefinder: --scale needs a number from 0.5 to 4, not 9 (see placefinder --help)"},
      {{"--tour", "t.json"}, "placefinder: --tour needs --headless (see placefinder --help)"},
      {{"--settings", missing}, "placefinder: the settings file " + missing + " does not exist"},
      {{"--settings", folder.string()}, "placefinder: the settings file " + folder.string() + " is not a regular file"},
      {{"--scenario", missing}, "placefinder: the scenario file " + missing + " does not exist"},
      {{"--headless", "--tour", missing}, "placefinder: the tour file " + missing + " does not exist"},
      {{"--camera", missing}, "placefinder: the camera picture " + missing + " does not exist"},
      {{"--camera", garbage}, "placefinder: the camera picture " + garbage + " is no PNG or JPEG picture"},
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

// Files that never end, block or are huge: each file option is refused at
// once with one line, never read for ever or waited on.
TEST_F(ProgramTest, DevicesFifosAndHugeFilesAreRefusedAtOnce) {
  const fs::path fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = folder / "huge.json";
  {
    std::ofstream out(huge);
    out << "{\"placesAPIKey\": \"" << std::string(5u * 1024u * 1024u, 'a') << "\"}";
  }
  struct Case {
    std::vector<std::string> arguments;
    std::string what;
  };
  const Case options[] = {
      {{"--settings"}, "settings file"},
      {{"--scenario"}, "scenario file"},
      {{"--headless", "--tour"}, "tour file"},
      {{"--camera"}, "camera picture"},
  };
  for (const auto& option : options) {
    for (const fs::path& file : {fs::path("/dev/zero"), fs::path("/dev/urandom"), fifo, huge}) {
      SCOPED_TRACE(option.what + " " + file.string());
      std::vector<std::string> arguments = option.arguments;
      arguments.push_back(file.string());
      ChildProcess run(program, arguments, environment());
      ASSERT_TRUE(run.started());
      EXPECT_EQ(run.waitForExit(10.0), 2);
      const std::string problem =
          file == huge ? (option.what == "camera picture" ? "is no PNG or JPEG picture" : "is larger than 4 MiB")
                       : "is not a regular file";
      EXPECT_EQ(run.allErrors(), "placefinder: the " + option.what + " " + file.string() + " " + problem + "\n");
    }
  }
}

TEST_F(ProgramTest, ADeepTourIsRefusedWithOneLine) {
  const fs::path tour = folder / "deep.json";
  for (const std::size_t depth : {1000u, 100000u}) {
    SCOPED_TRACE(depth);
    std::ofstream(tour) << R"({"steps": [{"fix": )" << std::string(depth, '[') << std::string(depth, ']') << "}]}";
    ChildProcess run(program, {"--headless", "--tour", tour.string(), "--out", (folder / "shots").string()},
                     environment());
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.waitForExit(60.0), 1);
    EXPECT_EQ(run.allErrors(), "placefinder: " + tour.string() + ": the tour is nested too deeply\n");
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
      errors.rfind("placefinder: Settings file " + file.string() + " holds an unknown setting \"placesServiceOrigins\"",
                   0),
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
