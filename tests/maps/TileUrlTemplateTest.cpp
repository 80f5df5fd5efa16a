#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/maps/TileUrlTemplate.h"

namespace {

using platform::TileUrlTemplate;

TEST(TileUrlTemplate, PutsTheKeysNumbersInPlace) {
  const auto parsed = TileUrlTemplate::parse("https://{z}.tiles.example.org/base/{z}/{x}/{y}@2x.png?style=day");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->url({16, 32742, 21790}).text(),
            "https://16.tiles.example.org/base/16/32742/21790@2x.png?style=day");
  EXPECT_EQ(TileUrlTemplate::parse("https://t.example.org/{y}/{x}/{z}")->url({3, 1, 2}).text(),
            "https://t.example.org/2/1/3");
}

TEST(TileUrlTemplate, TakesHttpsAnywhereAndHttpOnlyOnThisMachine) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://tiles.example.org/{z}/{x}/{y}.png", true},
      {"http://127.0.0.1:8765/tiles/{z}/{x}/{y}.png", true},
      {"http://127.8.9.10/{z}/{x}/{y}.png", true},
      {"http://localhost:8080/{z}/{x}/{y}.png", true},
      {"http://[::1]:8080/{z}/{x}/{y}.png", true},
      {"http://tiles.example.org/{z}/{x}/{y}.png", false},
      {"http://128.0.0.1/{z}/{x}/{y}.png", false},
      {"http://localhost.example.org/{z}/{x}/{y}.png", false},
      {"http://1{z}7.0.0.1/{z}/{x}/{y}.png", false},
      {"http://127.0.0.{z}/{z}/{x}/{y}.png", false},  // loopback for 0 and 1, yet a number in the host
      {"http://{z}x7f000001/{z}/{x}/{y}.png", false},  // 127.0.0.1 for z = 0 only
      {"https://{z}.tiles.example.org/{x}/{y}.png", true},
      {"ftp://tiles.example.org/{z}/{x}/{y}.png", false},
      {"file:///tmp/{z}/{x}/{y}.png", false},
      {"https://tiles.example.org/{z}/{x}.png", false},
      {"https://tiles.example.org/{z}/{x}/{y}/{s}.png", false},
      {"https://tiles.example.org/{Z}/{x}/{y}.png", false},
      {"https://tiles.example.org/{z}/{x}/{y", false},
      {"https://tiles.example.org/{z}/{x}/{y}.png tile", false},
      {"https://tiles.example.org/{z}/{x}/{y}%zz", false},
      {"/tiles/{z}/{x}/{y}.png", false},
      {"", false},
  };
  for (const auto& [text, accepted] : cases) EXPECT_EQ(TileUrlTemplate::parse(text).has_value(), accepted) << text;
}

}  // namespace
