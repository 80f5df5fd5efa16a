/*
 * Checks that CommandLine::parse turns good argument lists into filled fields and bad ones into a
 * one-line error ending with a pointer to --help. It also checks that usage() mentions each
 * option. Last, it checks how SettingsLocation::userFile chooses the user's settings file from an
 * XDG config folder and a home folder, returning a path only when that file exists.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program/CommandLine.h"
#include "app/program/SettingsLocation.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using app::CommandLine;

// One list sets every option, and each field must match it. An empty list must give the defaults.
TEST(CommandLine, GoodArgumentsSayWhatToRun) {
  const auto line =
      CommandLine::parse({"--settings", "s.json", "--scenario", "device.json", "--headless", "--tour", "t.json",
                          "--out", "shots", "--scale", "1.5", "--camera", "v4l2", "--debug-ar"});
  ASSERT_TRUE(line.ok()) << line.error().description();
  const CommandLine& c = line.value();
  EXPECT_FALSE(c.help);
  EXPECT_EQ(c.settings, std::filesystem::path("s.json"));
  EXPECT_EQ(c.scenario, std::filesystem::path("device.json"));
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.tour, std::filesystem::path("t.json"));
  EXPECT_EQ(c.out, std::filesystem::path("shots"));
  EXPECT_EQ(c.scale, 1.5);
  EXPECT_EQ(c.camera, CommandLine::Camera::v4l2);
  EXPECT_TRUE(c.debugAR);

  const auto plain = CommandLine::parse({});
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain.value().headless);
  EXPECT_FALSE(plain.value().debugAR);
  EXPECT_EQ(plain.value().camera, CommandLine::Camera::scenario);
  // Without --scale, scale tests false, so "not given" is told apart from any value.
  EXPECT_FALSE(plain.value().scale);

  struct CameraCase {
    std::string value;
    CommandLine::Camera camera;
  };
  // Any --camera value other than the known names is taken as a picture path. "street.jpg" gives
  // Camera::picture and fills picture, while the known names leave picture empty.
  for (const auto& [value, camera] :
       {CameraCase{"synthetic", CommandLine::Camera::synthetic}, CameraCase{"none", CommandLine::Camera::none},
        CameraCase{"street.jpg", CommandLine::Camera::picture}}) {
    const auto chosen = CommandLine::parse({"--camera", value});
    ASSERT_TRUE(chosen.ok()) << value;
    EXPECT_EQ(chosen.value().camera, camera) << value;
    EXPECT_EQ(chosen.value().picture.has_value(), camera == CommandLine::Camera::picture) << value;
  }
  // Help wins over anything else on the line.
  const auto help = CommandLine::parse({"--bogus", "-h"});
  ASSERT_TRUE(help.ok());
  EXPECT_TRUE(help.value().help);
}

// Each bad list must fail with its own message followed by " (see placefinder --help)", and the
// message must hold no newline.
TEST(CommandLine, BadArgumentsGiveOneLineNamingTheFault) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"cafe"}, "unexpected argument cafe"},
      {{"--settings"}, "--settings needs a value"},
      {{"--settings", ""}, "--settings needs a value"},
      {{"--scale", "0"}, "--scale needs a number from 0.5 to 4, not 0"},
      {{"--scale", "2x"}, "--scale needs a number from 0.5 to 4, not 2x"},
      {{"--scale", "nan"}, "--scale needs a number from 0.5 to 4, not nan"},
      {{"--scale", "1e400"}, "--scale needs a number from 0.5 to 4, not 1e400"},
      {{"--scale", "5"}, "--scale needs a number from 0.5 to 4, not 5"},
      {{"--headless", "--headless"}, "--headless is given twice"},
      {{"--out", "a", "--out", "b"}, "--out is given twice"},
      {{"--tour", "t.json"}, "--tour needs --headless"},
      {{"--out", "shots"}, "--out needs --headless"},
  };
  for (const auto& c : cases) {
    const auto line = CommandLine::parse(c.arguments);
    ASSERT_FALSE(line.ok()) << c.message;
    EXPECT_EQ(line.error().description(), c.message + " (see placefinder --help)");
    EXPECT_EQ(line.error().description().find('\n'), std::string::npos);
  }
}

// Only checks that each option's name appears somewhere in the usage text.
TEST(CommandLine, HelpNamesEveryOption) {
  const std::string usage = CommandLine::usage();
  for (const char* option :
       {"--settings", "--scenario", "--headless", "--tour", "--out", "--scale", "--camera", "--debug-ar", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

TEST(SettingsLocation, TheUsersFileCountsOnlyWhenItExists) {
  const auto folder = testing_support::makeTestFolder("settings-location");
  std::filesystem::create_directories(folder / "xdg" / "placefinder");
  std::ofstream(folder / "xdg" / "placefinder" / "settings.json") << "{}";
  std::filesystem::create_directories(folder / "home" / ".config" / "placefinder");
  std::ofstream(folder / "home" / ".config" / "placefinder" / "settings.json") << "{}";
  const std::string xdg = (folder / "xdg").string();
  const std::string home = (folder / "home").string();
  const std::string empty = (folder / "empty").string();

  struct Case {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::optional<std::filesystem::path> file;
  };
  const Case cases[] = {
      {xdg, home, folder / "xdg" / "placefinder" / "settings.json"},
      {std::nullopt, home, folder / "home" / ".config" / "placefinder" / "settings.json"},
      {"", home, folder / "home" / ".config" / "placefinder" / "settings.json"},
      {"relative/xdg", home, folder / "home" / ".config" / "placefinder" / "settings.json"},
      {empty, home, std::nullopt},  // the XDG folder has no file: the resources' settings serve
      {std::nullopt, empty, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::SettingsLocation::userFile({c.xdgConfigHome, c.home}), c.file)
        << c.xdgConfigHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

}  // namespace
