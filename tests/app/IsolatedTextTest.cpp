/*
 * Checks that isolated wraps any text, even empty, in one first-strong isolate and its closing
 * pop. Overrides stay inside the wrapper, an unmatched pop is dropped, an isolate left open gets
 * closed, balanced isolates are kept, and a truncated UTF-8 tail passes through unchanged.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/screens/IsolatedText.h"

namespace {

TEST(IsolatedText, OutsideTextStandsInOneBalancedFirstStrongIsolate) {
  const std::string fsi = "\u2068";
  const std::string pdi = "\u2069";
  const std::string rli = "\u2067";
  const std::string rlo = "\u202e";
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"empty", "", fsi + pdi},
      {"plain", "Zoë's Café", fsi + "Zoë's Café" + pdi},
      {"an override stays inside", rlo + "evil.exe", fsi + rlo + "evil.exe" + pdi},
      {"a closing isolate without an opening is dropped", "evil" + pdi + rlo + ".exe", fsi + "evil" + rlo + ".exe" + pdi},
      {"an isolate left open is closed", "a" + rli + "b", fsi + "a" + rli + "b" + pdi + pdi},
      {"a balanced isolate is kept", "a" + rli + "b" + pdi + "c", fsi + "a" + rli + "b" + pdi + "c" + pdi},
      {"a cut sequence at the end is kept as it is", "a\xE2\x81", fsi + "a\xE2\x81" + pdi},
  };
  // The case name is streamed into each failure so the broken row is identifiable.
  for (const auto& c : cases) EXPECT_EQ(app::isolated(c.text), c.shown) << c.name;
}

}  // namespace
