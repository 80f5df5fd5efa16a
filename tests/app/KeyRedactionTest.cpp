#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/places/KeyRedaction.h"
#include "tests/app/TestSettings.h"

namespace {

const std::string kKey = testing_support::kTestKey;

// Removal as plainly as it can be said: drop the first copy, look again from
// the start, until none is left. Quadratic, so only for short texts.
std::string plainRemoval(std::string text, std::string_view key) {
  for (auto at = text.find(key); at != std::string::npos; at = text.find(key)) text.erase(at, key.size());
  return text;
}

TEST(KeyRedaction, LeavesOutTheValueOfEveryKeyParameterAndTheKeyItself) {
  const std::string key = "k3y-value";
  EXPECT_EQ(app::withoutKeyValue("https://h/p?a=1&key=k3y-value", key), "https://h/p?a=1&key=");
  EXPECT_EQ(app::withoutKeyValue("https://h/p?key=k3y-value&b=2 and url=https://h/q?x=1&key=other}", key),
            "https://h/p?key=&b=2 and url=https://h/q?x=1&key=}");
  EXPECT_EQ(app::withoutKeyValue("monkey=3 hotkey=k3y-value", key), "monkey=3 hotkey=");
  EXPECT_EQ(app::withoutKeyValue("no key here", key), "no key here");
  EXPECT_EQ(app::withoutKeyValue("key=at-start&key=&key=x", key), "key=at-start&key=&key=");
  EXPECT_EQ(app::withoutKeyValue("?key=key=a&key=b", key), "?key=&key=");
}

TEST(KeyRedaction, CopiesNestedInsideEachOtherLeaveNoKeyBehind) {
  const std::string twice = kKey.substr(0, 10) + kKey + kKey.substr(10);
  const std::string thrice = kKey.substr(0, 20) + twice + kKey.substr(20);
  for (const std::string& text : {twice, thrice, "a" + twice + "&key=" + thrice + "b", kKey + kKey}) {
    EXPECT_EQ(app::withoutKey(text, kKey).find(kKey), std::string::npos) << text;
    EXPECT_EQ(app::withoutKeyValue(text, kKey).find(kKey), std::string::npos) << text;
  }
  EXPECT_EQ(app::withoutKey("a" + thrice + "b", kKey), "ab");
}

// Keys whose start repeats inside them ("abab", "aab") are where a
// one-pass search can lose its place after a partial match or a removal.
TEST(KeyRedaction, OverlappingAdjacentAndTrailingCopiesGoAsPlainRemovalWouldTakeThem) {
  struct Case {
    std::string text;
    std::string key;
    std::string expected;
  };
  const Case cases[] = {
      {"", "ab", ""},
      {"ab", "ab", ""},
      {"xab", "ab", "x"},            // a key at the very end
      {"abab", "ab", ""},            // side by side
      {"aabb", "ab", ""},            // one inside the other
      {"abcabcab", "abcab", "cab"},  // overlapping: the first copy goes, the second is broken
      {"ababab", "abab", "ab"},
      {"aaab", "aab", "a"},
      {"aabaabb", "aab", "b"},
      {"abcab" + std::string("x"), "abcab", "x"},
      {"x" + kKey, kKey, "x"},
      {kKey.substr(0, 38), kKey, kKey.substr(0, 38)},  // a key cut short stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::withoutKey(c.text, c.key), c.expected) << c.text << " without " << c.key;
    EXPECT_EQ(plainRemoval(c.text, c.key), c.expected) << c.text << " without " << c.key;
  }

  // Every short text over two letters, against the plain removal.
  std::mt19937 random(26);
  for (const std::string key : {"aba", "abab", "aab", "aabaa", "ab", "a"}) {
    for (int round = 0; round < 2000; ++round) {
      std::string text(std::uniform_int_distribution<std::size_t>(0, 24)(random), 'a');
      for (char& c : text) c = random() % 2 == 0 ? 'a' : 'b';
      ASSERT_EQ(app::withoutKey(text, key), plainRemoval(text, key)) << text << " without " << key;
    }
  }
}

// A megabyte of copies side by side and inside each other, as a hostile
// answer may repeat the key, comes out as exactly the text around them.
TEST(KeyRedaction, AFloodOfCopiesLeavesExactlyTheTextAroundThem) {
  // 8000 levels of a copy cut open with the next copy inside, each level cut
  // at another place.
  constexpr std::size_t kLevels = 8000;
  const auto cut = [](std::size_t level) { return level % (kKey.size() + 1); };
  std::string nested;
  for (std::size_t level = kLevels; level > 0; --level) nested += kKey.substr(0, cut(level));
  nested += kKey;
  for (std::size_t level = 1; level <= kLevels; ++level) nested += kKey.substr(cut(level));
  std::string flood;
  std::string expected;
  for (int unit = 0; flood.size() < 1'000'000; ++unit) {
    const std::string word = "w" + std::to_string(unit) + " ";
    flood += word + kKey + kKey + (unit % 3 == 0 ? nested : kKey);
    expected += word;
  }
  flood += kKey;
  EXPECT_EQ(app::withoutKey(flood, kKey), expected);
  EXPECT_EQ(app::withoutKeyValue(flood, kKey), expected);
}

}  // namespace
