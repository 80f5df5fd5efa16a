/*
 * Checks the one-line text of an Error: its domain, its code, the quoted description and the
 * remaining user-info entries.
 */
#include "platform/core/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Error;

TEST(ErrorTest, TextShowsDomainCodeDescriptionAndTheOtherEntriesInNameOrder) {
  struct Case {
    const char* name;
    Error error;
    std::string text;
  };
  // The description entry is left out of UserInfo and the other entries are sorted by name, so
  // after comes before url. With no description, the generated one is quoted instead.
  const Case cases[] = {
      {"no entries", Error{"HTTP", 7, {}},
       "Error Domain=HTTP Code=7 \"The operation couldn't be completed. (HTTP error 7.)\" UserInfo={}"},
      {"description only", Error{"HTTP", 7, {{Error::kDescriptionKey, "Could not connect."}}},
       "Error Domain=HTTP Code=7 \"Could not connect.\" UserInfo={}"},
      {"entries beside the description",
       Error{"HTTP", -1001, {{"url", "http://a/b?x=1"}, {Error::kDescriptionKey, "Timed out."}, {"after", "60"}}},
       "Error Domain=HTTP Code=-1001 \"Timed out.\" UserInfo={after=60, url=http://a/b?x=1}"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.text(), c.text) << c.name;
}

}  // namespace
