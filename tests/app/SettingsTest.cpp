#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "platform/core/ResourceBundle.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

constexpr const char* kKey = "Ab3-_defghijklmnopqrstuvwxyz0123456789Z";

class SettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& text) {
    const auto file = folder / "settings.json";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::filesystem::path folder = testing_support::makeTestFolder("settings");
};

TEST_F(SettingsTest, WellFormedFileGivesKeyOriginAndTheUrlsMadeFromIt) {
  const auto settings = app::Settings::load(
      write(std::string(R"({"placesAPIKey": ")") + kKey + R"(", "placesServiceOrigin": "https://places.test:8443/"})"));
  ASSERT_TRUE(settings.ok()) << settings.error().description();
  EXPECT_EQ(settings.value().placesAPIKey, kKey);
  EXPECT_EQ(settings.value().placesServiceOrigin, "https://places.test:8443");
  EXPECT_EQ(settings.value().apiURL(), "https://places.test:8443/maps/api/place/");
  EXPECT_EQ(settings.value().photoBaseURL(),
            "https://places.test:8443/maps/api/place/photo?maxwidth=400&photoreference=");
}

TEST_F(SettingsTest, EachFaultGivesAMessageNamingFileAndProblemButNeverTheKey) {
  const std::string key = kKey;
  const std::string origin = R"(, "placesServiceOrigin": "http://127.0.0.1:8765"})";
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"", "is not valid JSON (at byte 1)"},
      {R"({"placesAPIKey": ")" + key, "is not valid JSON"},  // cut off inside the key
      {R"({"placesAPIKey": ")" + key + R"(",})", "is not valid JSON"},
      {R"({"placesAPIKey": ")" + key + R"(", "x": 1e400})" + origin, "is not valid JSON (at byte"},
      {R"({"placesAPIKey": ")" + key + R"(", "x": )" + std::string(300, '[') + std::string(300, ']') + origin,
       "is not valid JSON (nested too deeply)"},
      {"[\"" + key + "\"]", "must hold a JSON object"},
      {R"({"placesServiceOrigin": "http://127.0.0.1:8765"})", "\"placesAPIKey\" is missing"},
      {R"({"placesAPIKey": 12345)" + origin, "\"placesAPIKey\" must be a string"},
      {R"({"placesAPIKey": ")" + key.substr(1) + "\"" + origin, "must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key + "x\"" + origin, "must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key.substr(1) + "!\"" + origin, "must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key.substr(1) + " \"" + origin, "must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key + "\"}", "\"placesServiceOrigin\" is missing"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "ftp://host"})", "must be an http or https origin"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "https://host/maps"})",
       "must be an http or https origin"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "https://)" + key + R"(@host"})",
       "must be an http or https origin"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": 8765})", "must be an http or https origin"},
  };
  for (const auto& c : cases) {
    const auto file = write(c.text);
    const auto settings = app::Settings::load(file);
    ASSERT_FALSE(settings.ok()) << c.text;
    const std::string message = settings.error().description();
    EXPECT_EQ(message.rfind("Settings file " + file.string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    EXPECT_EQ(message.find(key.substr(1, 20)), std::string::npos) << message;
  }
}

TEST_F(SettingsTest, MissingFileIsNamed) {
  const auto settings = app::Settings::load(folder / "absent.json");
  ASSERT_FALSE(settings.ok());
  EXPECT_EQ(settings.error().description(), "Settings file " + (folder / "absent.json").string() + ": cannot be read");

  const auto fromEmptyBundle = app::Settings::loadFromBundle(platform::ResourceBundle(folder / "no-bundle"));
  ASSERT_FALSE(fromEmptyBundle.ok());
  EXPECT_NE(fromEmptyBundle.error().description().find("settings.json: cannot be found"), std::string::npos);
}

TEST_F(SettingsTest, CommittedSettingsHoldAPlaceholderKeyForTheLocalStandIn) {
  const auto settings = app::Settings::loadFromBundle(platform::ResourceBundle::main());
  ASSERT_TRUE(settings.ok()) << settings.error().description();
  EXPECT_EQ(settings.value().placesServiceOrigin, app::Settings::kDefaultOrigin);
  EXPECT_NE(settings.value().placesAPIKey.find("placeholder"), std::string::npos);
}

TEST(SettingsKey, FormIsThirtyNineLettersDigitsDashesAndUnderscores) {
  EXPECT_TRUE(app::Settings::isWellFormedKey(kKey));
  EXPECT_FALSE(app::Settings::isWellFormedKey(""));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(38, 'a')));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(40, 'a')));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(38, 'a') + "."));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(38, 'a') + "\xC3"));
}

}  // namespace
