#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/maps/TileCacheFolder.h"
#include "platform/maps/TileUrlTemplate.h"

namespace {

TEST(TileCacheFolder, FollowsXdgCacheHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> folder;
  };
  const std::vector<Case> cases = {
      {"/var/cache/me", "/home/me", "/var/cache/me/placefinder/tiles"},
      {nullptr, "/home/me", "/home/me/.cache/placefinder/tiles"},
      {"", "/home/me", "/home/me/.cache/placefinder/tiles"},
      {"relative/cache", "/home/me", "/home/me/.cache/placefinder/tiles"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {"", "relative", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto folder = platform::tileCacheFolder(c.xdg, c.home);
    EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, c.folder)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

std::string sourceFolderName(const std::string& urlTemplate) {
  return platform::tileSourceFolder("/cache", platform::TileUrlTemplate::parse(urlTemplate).value(), urlTemplate)
      .lexically_relative("/cache")
      .string();
}

// One folder per template: the host to read, then a hash of the whole
// template; nothing of a key in the path, the query or the user part shows.
TEST(TileCacheFolder, ATemplatesFolderShowsItsHostAndAHashOfTheWholeTemplate) {
  struct Case {
    std::string urlTemplate;
    std::string host;
  };
  const std::vector<Case> cases = {
      {"https://tiles.example.org/{z}/{x}/{y}.png", "tiles.example.org"},
      {"https://tiles.example.org/{z}/{x}/{y}.png?key=Secret0123456789", "tiles.example.org"},
      {"https://tiles.example.org/Secret0123456789/{z}/{x}/{y}.png", "tiles.example.org"},
      {"https://Me:Secret0123456789@Tiles.Example.org/{z}/{x}/{y}.png", "tiles.example.org"},
      {"http://127.0.0.1:8765/tiles/{z}/{x}/{y}.png", "127.0.0.1"},
      {"http://[::1]:8080/{z}/{x}/{y}.png", "___1_"},
      {"https://{z}.tiles.example.org/{x}/{y}.png", "0.tiles.example.org"},
      {"https://" + std::string(80, 'a') + ".example.org/{z}/{x}/{y}.png", std::string(64, 'a')},
  };
  std::vector<std::string> names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urlTemplate);
    const std::string name = sourceFolderName(c.urlTemplate);
    ASSERT_EQ(name.size(), c.host.size() + 17);
    EXPECT_EQ(name.substr(0, c.host.size() + 1), c.host + "-");
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", c.host.size() + 1), std::string::npos);
    EXPECT_EQ(name.find("ecret"), std::string::npos);
    EXPECT_EQ(sourceFolderName(c.urlTemplate), name);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace
