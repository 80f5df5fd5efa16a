/*
 * Checks the scripted player against the manual clock. Events fire at their `at` offsets in time
 * order, whatever their order in the script, and a fix is dated its play time less its age. Script
 * settings apply as soon as play is called, and destroying the player drops readings not yet
 * played together with their timers.
 */
#include <gtest/gtest.h>

#include "tests/sensors/SensorsFixture.h"

namespace {

using platform::ScriptedFix;
using sensors_test::SensorsTest;

TEST_F(SensorsTest, PlaysReadingsAtTheirTimesWithFixesDatedLessTheirAge) {
  manager->startUpdatingLocation();
  manager->startUpdatingHeading();
  const auto script_ = platform::DeviceScript::parse(R"({"events": [
      {"at": 2, "fix": {"latitude": 1, "longitude": 2, "age": 31}},
      {"at": 1, "heading": 90}]})");
  ASSERT_TRUE(script_.ok());
  script->play(script_.value());
  const double start = now();

  // The heading is due at 1, so it is still missing after 0.999 s and arrives with the next 0.001
  // s.
  advance(0.999);
  EXPECT_TRUE(delegate->headings.empty());
  advance(0.001);
  EXPECT_EQ(delegate->headings, (std::vector<double>{90}));
  EXPECT_TRUE(delegate->batches.empty());
  advance(1);
  ASSERT_EQ(delegate->batches.size(), 1u);
  // The fix plays at start + 2 with an age of 31, so it is dated start − 29.
  EXPECT_EQ(delegate->batches[0][0]->timestamp(), start + 2 - 31);
}

TEST_F(SensorsTest, ScriptSettingsApplyAtOnce) {
  const auto parsed = platform::DeviceScript::parse(
      R"({"locationServicesEnabled": false, "authorization": "notDetermined", "authorizationAnswer": "denied",
          "events": []})");
  ASSERT_TRUE(parsed.ok());
  script->play(parsed.value());
  EXPECT_FALSE(device->locationServicesEnabled());
  device->requestWhenInUseAuthorization();
  EXPECT_EQ(device->authorizationStatus(), platform::AuthorizationStatus::denied);
}

TEST_F(SensorsTest, ReadingsNotYetPlayedAreDroppedWithThePlayer) {
  manager->startUpdatingLocation();
  script->fix(1, ScriptedFix{{1, 2}});
  script->fix(5, ScriptedFix{{3, 4}});
  advance(2);
  // Only the fix at 1 has played by now; the one at 5 must never arrive, and no timer of the
  // player may be left.
  script.reset();
  advance(10);
  ASSERT_EQ(delegate->batches.size(), 1u);
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

}  // namespace
