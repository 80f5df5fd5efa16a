/*
 * Tests DeviceScript, which reads a JSON scenario into optional device settings and a list of
 * timed events. parse and load return a result that holds either the script or an error carrying
 * the script's error domain and a description. Each event has an "at" time and exactly one kind of
 * reading, kept in a variant. A single "fix" and a "fixes" list land in the same alternative.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/sensors/DeviceScript.h"
#include "tests/support/TestOutput.h"

namespace {

using platform::AuthorizationStatus;
using platform::DeviceScript;
using platform::ScriptedFix;

TEST(DeviceScript, ReadsSettingsAndEveryKindOfReading) {
  const auto script = DeviceScript::parse(R"({
    "locationServicesEnabled": false, "authorization": "denied", "authorizationAnswer": "always",
    "events": [
      {"at": 0, "fix": {"latitude": 51.5, "longitude": -0.12, "altitude": 20, "horizontalAccuracy": 8,
                        "verticalAccuracy": 3, "age": 31}},
      {"at": 1.5, "fixes": [{"latitude": 1, "longitude": 2}, {"latitude": 3, "longitude": 4}]},
      {"at": 2, "heading": 359.5},
      {"at": 3, "acceleration": {"x": 0.1, "y": -0.9}}
    ]})");
  ASSERT_TRUE(script.ok()) << script.error().description();
  const DeviceScript& s = script.value();
  EXPECT_EQ(s.locationServicesEnabled, false);
  EXPECT_EQ(s.authorizationStatus, AuthorizationStatus::denied);
  EXPECT_EQ(s.authorizationAnswer, AuthorizationStatus::authorizedAlways);
  ASSERT_EQ(s.events.size(), 4u);

  // A lone "fix" is stored as a one-element vector, so consumers handle it exactly like a "fixes"
  // batch.
  const auto& first = std::get<std::vector<ScriptedFix>>(s.events[0].reading);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].coordinate, (platform::Coordinate{51.5, -0.12}));
  EXPECT_EQ(first[0].altitude, 20);
  EXPECT_EQ(first[0].horizontalAccuracy, 8);
  EXPECT_EQ(first[0].verticalAccuracy, 3);
  EXPECT_EQ(first[0].age, 31);

  const auto& batch = std::get<std::vector<ScriptedFix>>(s.events[1].reading);
  EXPECT_EQ(s.events[1].at, 1.5);
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[1].coordinate, (platform::Coordinate{3, 4}));
  // An omitted horizontalAccuracy takes the default-constructed ScriptedFix's value, and an
  // omitted age reads as 0.
  EXPECT_EQ(batch[1].horizontalAccuracy, ScriptedFix{}.horizontalAccuracy);
  EXPECT_EQ(batch[1].age, 0);

  EXPECT_EQ(std::get<platform::Heading>(s.events[2].reading).trueHeading, 359.5);
  // The absent "z" comes out as 0.
  EXPECT_EQ(std::get<platform::Acceleration>(s.events[3].reading), (platform::Acceleration{0.1, -0.9, 0}));
}

TEST(DeviceScript, AScenarioWithoutDeviceEntriesChangesNothing) {
  // "camera" is accepted as an entry here, while an unknown name such as "evnts" is rejected
  // below.
  const auto script = DeviceScript::parse(R"({"camera": "synthetic"})");
  ASSERT_TRUE(script.ok()) << script.error().description();
  // Settings the scenario leaves out stay empty optionals rather than taking defaults, so applying
  // the script leaves them unchanged.
  EXPECT_FALSE(script.value().locationServicesEnabled.has_value());
  EXPECT_FALSE(script.value().authorizationStatus.has_value());
  EXPECT_TRUE(script.value().events.empty());
}

// Each input must fail with the script's domain and a description containing the given phrase. The
// 300 nested brackets exceed a nesting limit. The last case checks that an event which is not an
// object is named by its index.
TEST(DeviceScript, BrokenScenariosAreErrorsNamingTheFault) {
  const struct {
    std::string json;
    const char* mentions;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "not a JSON object"},
      {R"({"evnts": []})", "unknown entry \"evnts\""},
      {R"({"events": [], "x": )" + std::string(300, '[') + std::string(300, ']') + "}", "nested too deeply"},
      {R"({"events": {}})", "\"events\" is not a list"},
      {R"({"events": [{"fix": {"latitude": 1, "longitude": 2}}]})", "\"at\" is missing"},
      {R"({"events": [{"at": -1, "heading": 3}]})", "negative"},
      {R"({"events": [{"at": 0, "fix": {"latitude": 91, "longitude": 2}}]})", "out of range"},
      {R"({"events": [{"at": 0, "fix": {"latitude": "1", "longitude": 2}}]})", "\"latitude\" is not a number"},
      {R"({"events": [{"at": 0, "fixes": []}]})", "\"fixes\""},
      {R"({"events": [{"at": 0, "heading": null}]})", "\"heading\" is not a number"},
      {R"({"events": [{"at": 0, "wobble": 1}]})", "no fix"},
      {R"({"authorization": "maybe", "events": []})", "authorisation status"},
      {R"({"locationServicesEnabled": 1, "events": []})", "locationServicesEnabled"},
      {R"({"events": [7]})", "event 0"},
  };
  for (const auto& c : cases) {
    const auto script = DeviceScript::parse(c.json);
    ASSERT_FALSE(script.ok()) << c.json;
    EXPECT_EQ(script.error().domain, DeviceScript::kErrorDomain);
    // Only a substring is checked, so the wording around the quoted phrase may change freely.
    EXPECT_NE(script.error().description().find(c.mentions), std::string::npos)
        << c.json << " -> " << script.error().description();
  }
}

TEST(DeviceScript, LoadsAFileAndNamesAMissingOne) {
  const auto dir = testing_support::testOutputFolder();
  const auto path = dir / "walk.json";
  // The temporary stream is closed, and so flushed, at the end of this statement, before load
  // reads the file.
  std::ofstream(path) << R"({"events": [{"at": 0, "heading": 90}]})";
  const auto script = DeviceScript::load(path);
  ASSERT_TRUE(script.ok()) << script.error().description();
  EXPECT_EQ(script.value().events.size(), 1u);

  const auto missing = DeviceScript::load(dir / "absent.json");
  ASSERT_FALSE(missing.ok());
  // The error for a missing file names that file.
  EXPECT_NE(missing.error().description().find("absent.json"), std::string::npos);
}

}  // namespace
