#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/maps/TileCacheFolder.h"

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

}  // namespace
