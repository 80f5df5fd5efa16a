#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/places-standin/Scenarios.h"

namespace {

using standin::Scenarios;

// Repeating the same name is accepted, as with not-json twice or slow=1 twice, but two different
// values for one setting are refused. Names are case-sensitive, and slow needs a number: 0, -1,
// 601, an empty value, nan and a bare slow are all refused, while 1 and 2.5 pass.
TEST(Scenarios, CombineAcrossGroupsAndRefuseConflictsWithin) {
  struct Case {
    std::vector<std::string> names;
    bool accepted;
  };
  const Case cases[] = {
      {{"status-404", "slow=2.5", "photo-404", "no-route"}, true},
      {{"not-json", "not-json"}, true},
      {{"slow=1", "slow=1"}, true},
      {{"empty-200", "json-array"}, false},
      {{"closed-mid-answer", "status-404"}, false},
      {{"photo-404", "photo-not-picture"}, false},
      {{"no-route", "route-error"}, false},
      {{"slow=1", "slow=2"}, false},
      {{"slow=0"}, false},
      {{"slow=-1"}, false},
      {{"slow=601"}, false},
      {{"slow="}, false},
      {{"slow=nan"}, false},
      {{"slow"}, false},
      {{"Status-404"}, false},
      {{"fast"}, false},
  };
  for (const auto& c : cases) {
    Scenarios scenarios;
    bool accepted = true;
    // The add comes before the &&, so every name is still added after a failure, and accepted
    // stays false once any add has failed.
    for (const auto& name : c.names) accepted = scenarios.add(name).ok() && accepted;
    EXPECT_EQ(accepted, c.accepted) << ::testing::PrintToString(c.names);
  }

  // One name from each group sets all four fields at once.
  Scenarios all;
  for (const char* name : {"status-404", "slow=2.5", "photo-not-picture", "route-error"})
    ASSERT_TRUE(all.add(name).ok());
  EXPECT_EQ(all.answer, Scenarios::Answer::notFound);
  EXPECT_EQ(all.slowSeconds, 2.5);
  EXPECT_EQ(all.picture, Scenarios::Picture::notPicture);
  EXPECT_EQ(all.route, Scenarios::Route::errorStatus);
}

TEST(Scenarios, HelpListsEveryScenario) {
  const std::string help = Scenarios::help();
  for (const char* name : {"status-404", "empty-200", "json-array", "not-json", "closed-mid-answer", "slow=SECONDS",
                           "photo-404", "photo-not-picture", "no-route", "route-error"}) {
    // Each entry must appear as two spaces, the name, a colon and a space, so a name that only
    // turns up inside another entry's text does not count.
    EXPECT_NE(help.find(std::string("  ") + name + ": "), std::string::npos) << name;
  }
}

}  // namespace
