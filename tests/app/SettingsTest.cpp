#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/places/Settings.h"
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

TEST_F(SettingsTest, ServiceAddressesTakePlainHttpOnlyOnThisMachineAndTemplatesNeedAllThreePlaceholders) {
  const std::string key = kKey;
  const std::string head = R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "https://places.test")";
  struct Case {
    std::string entries;  // added after the key and the places origin
    std::string problem;  // empty: accepted
  };
  const std::string plainHttp = "may use plain http only for this machine";
  const Case cases[] = {
      {R"(, "routeServiceOrigin": "http://127.0.0.1:5000")", ""},
      {R"(, "routeServiceOrigin": "http://127.255.3.4")", ""},
      {R"(, "routeServiceOrigin": "http://LocalHost:80/")", ""},
      {R"(, "routeServiceOrigin": "http://[::1]:8080")", ""},
      {R"(, "routeServiceOrigin": "https://router.test")", ""},
      {R"(, "routeServiceOrigin": "http://10.0.0.1:5000")", "\"routeServiceOrigin\" " + plainHttp},
      {R"(, "routeServiceOrigin": "http://127.0.0.1.example.com")", plainHttp},
      {R"(, "routeServiceOrigin": "http://localhost.example.com")", plainHttp},
      {R"(, "routeServiceOrigin": "http://[::2]")", plainHttp},
      {R"(, "routeServiceOrigin": "http://128.0.0.1")", plainHttp},
      {R"(, "routeServiceOrigin": "https://router.test/route")",
       "\"routeServiceOrigin\" must be an http or https origin"},
      {R"(, "routeServiceOrigin": true)", "\"routeServiceOrigin\" must be an http or https origin"},
      {R"(, "mapTileTemplate": "https://tiles.test/{z}/{x}/{y}.png")", ""},
      {R"(, "mapTileTemplate": "http://localhost:9/t?z={z}&x={x}&y={y}")", ""},
      {R"(, "mapTileTemplate": "http://tiles.test/{z}/{x}/{y}.png")", "\"mapTileTemplate\" " + plainHttp},
      {R"(, "mapTileTemplate": "https://tiles.test/{z}/{x}.png")", "\"mapTileTemplate\" must be an http or https URL"},
      {R"(, "mapTileTemplate": "https://tiles.test/{z}/{x}/{y} .png")", "must be an http or https URL"},
      {R"(, "mapTileTemplate": "ftp://tiles.test/{z}/{x}/{y}.png")", "must be an http or https URL"},
      {R"(, "mapTileTemplate": "https://{z}.test/{x}/{y}.png")", "must be an http or https URL"},
      {R"(, "mapTileAttribution": "© the map makers")", ""},
      {R"(, "mapTileAttribution": 3)", "\"mapTileAttribution\" must be a string"},
      // A repeated name: the last one counts.
      {R"(, "placesServiceOrigin": "http://places.test")", "\"placesServiceOrigin\" " + plainHttp},
      {R"(, "mapTileTemplates": "https://tiles.test/{z}/{x}/{y}.png")",
       "holds an unknown setting \"mapTileTemplates\""},
      {R"(, ")" + key + R"(": "placesAPIKey")", "holds an unknown setting (its name has the form of a key)"},
  };
  for (const auto& c : cases) {
    const auto file = write(head + c.entries + "}");
    const auto settings = app::Settings::load(file);
    if (c.problem.empty()) {
      EXPECT_TRUE(settings.ok()) << c.entries << ": " << settings.error().description();
      continue;
    }
    ASSERT_FALSE(settings.ok()) << c.entries;
    const std::string message = settings.error().description();
    EXPECT_EQ(message.rfind("Settings file " + file.string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    EXPECT_EQ(message.find(key.substr(1, 20)), std::string::npos) << message;
  }
}

TEST_F(SettingsTest, OptionalAddressesDefaultToTheLocalStandInAndAreKeptAsGiven) {
  const std::string head =
      std::string(R"({"placesAPIKey": ")") + kKey + R"(", "placesServiceOrigin": "https://places.test")";
  const auto defaults = app::Settings::load(write(head + "}"));
  ASSERT_TRUE(defaults.ok()) << defaults.error().description();
  EXPECT_EQ(defaults.value().mapTileTemplate, "http://127.0.0.1:8765/tiles/{z}/{x}/{y}.png");
  EXPECT_EQ(defaults.value().routeServiceOrigin, "http://127.0.0.1:8765");
  EXPECT_EQ(defaults.value().mapTileAttribution, app::Settings::kDefaultTileAttribution);

  const auto given = app::Settings::load(write(head + R"(, "mapTileTemplate": "https://t.test/{z}/{x}/{y}.png",
      "mapTileAttribution": "Tiles by t", "routeServiceOrigin": "https://r.test:444/"})"));
  ASSERT_TRUE(given.ok()) << given.error().description();
  EXPECT_EQ(given.value().mapTileTemplate, "https://t.test/{z}/{x}/{y}.png");
  EXPECT_EQ(given.value().mapTileAttribution, "Tiles by t");
  EXPECT_EQ(given.value().routeServiceOrigin, "https://r.test:444");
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
