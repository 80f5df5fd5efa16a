/*
 * Tests app::Settings::load, which reads a JSON settings file into a places key, a places origin
 * and optional route, tile and attribution settings, and loadFromBundle, which finds settings.json
 * in a resource bundle. Each case writes its text to settings.json in the fixture's folder, loads
 * it, and checks either the parsed values or the error's description. A description must begin
 * with "Settings file " and the path, then either a sentence about the file or a colon and one
 * setting's fault. It must never contain a run of the key. The static isWellFormedKey check is
 * tested on its own at the end.
 */
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/places/Settings.h"
#include "platform/core/ResourceBundle.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// 39 characters, all letters, digits, '-' or '_', so isWellFormedKey accepts it; the cases below
// cut it, lengthen it or swap a character to make it fail.
constexpr const char* kKey = "Ab3-_defghijklmnopqrstuvwxyz0123456789Z";

class SettingsTest : public ::testing::Test {
 protected:
  // Every call overwrites the same settings.json, so each case in a loop sees only its own text;
  // binary mode stops newline translation, so the file holds exactly the given bytes.
  std::filesystem::path write(const std::string& text) {
    const auto file = folder / "settings.json";
    // The temporary stream is flushed and closed at the end of this statement, before load reads
    // the file.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::filesystem::path folder = testing_support::makeTestFolder("settings");
};

// The trailing slash on the origin is dropped; apiURL appends "/maps/api/place/", and photoBaseURL
// appends the photo path with maxwidth=400 and an empty photoreference for the caller to complete.
TEST_F(SettingsTest, WellFormedFileGivesKeyOriginAndTheUrlsMadeFromIt) {
  const auto settings = app::Settings::load(
      write(std::string(R"({"placesAPIKey": ")") + kKey + R"(", "placesServiceOrigin": "https://places.test:8443/"})"));
  // ASSERT, so that value() is never read from a failed load; the streamed description tells why
  // it failed.
  ASSERT_TRUE(settings.ok()) << settings.error().description();
  EXPECT_EQ(settings.value().placesAPIKey, kKey);
  EXPECT_EQ(settings.value().placesServiceOrigin, "https://places.test:8443");
  EXPECT_EQ(settings.value().apiURL(), "https://places.test:8443/maps/api/place/");
  EXPECT_EQ(settings.value().photoBaseURL(),
            "https://places.test:8443/maps/api/place/photo?maxwidth=400&photoreference=");
}

// The cases cover broken JSON (empty text failing at byte 1, a string cut off, a trailing comma,
// 1e400 beyond a double's range, 300 nested arrays), a top level that is not an object, then each
// fault of the key (missing, not a string, 38 or 40 characters, a '!' or space as the 39th) and of
// the origin (missing, wrong scheme, a path, userinfo, not a string).
TEST_F(SettingsTest, EachFaultGivesAMessageNamingFileAndProblemButNeverTheKey) {
  const std::string key = kKey;
  // Appended to most cases, so the origin is valid and the tested fault is the only one; it also
  // closes the object.
  const std::string origin = R"(, "placesServiceOrigin": "http://127.0.0.1:8765"})";
  struct Case {
    std::string text;
    std::string problem;
  };
  // What follows the file's name: a sentence about the file, or a setting's
  // fault after a colon.
  const Case cases[] = {
      {"", " is not valid JSON (at byte 1)"},
      {R"({"placesAPIKey": ")" + key, " is not valid JSON"},  // cut off inside the key
      {R"({"placesAPIKey": ")" + key + R"(",})", " is not valid JSON"},
      {R"({"placesAPIKey": ")" + key + R"(", "x": 1e400})" + origin, " is not valid JSON (at byte"},
      {R"({"placesAPIKey": ")" + key + R"(", "x": )" + std::string(300, '[') + std::string(300, ']') + origin,
       " is nested too deeply"},
      {"[\"" + key + "\"]", " must hold a JSON object"},
      {R"({"placesServiceOrigin": "http://127.0.0.1:8765"})", ": \"placesAPIKey\" is missing"},
      {R"({"placesAPIKey": 12345)" + origin, ": \"placesAPIKey\" must be a string"},
      {R"({"placesAPIKey": ")" + key.substr(1) + "\"" + origin, ": \"placesAPIKey\" must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key + "x\"" + origin, ": \"placesAPIKey\" must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key.substr(1) + "!\"" + origin, ": \"placesAPIKey\" must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key.substr(1) + " \"" + origin, ": \"placesAPIKey\" must be exactly 39 letters"},
      {R"({"placesAPIKey": ")" + key + "\"}", ": \"placesServiceOrigin\" is missing"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "ftp://host"})",
       ": \"placesServiceOrigin\" must be an http or https origin"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "https://host/maps"})",
       ": \"placesServiceOrigin\" must be an http or https origin"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "https://)" + key + R"(@host"})",
       ": \"placesServiceOrigin\" must be an http or https origin"},
      {R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": 8765})",
       ": \"placesServiceOrigin\" must be an http or https origin"},
  };
  for (const auto& c : cases) {
    const auto file = write(c.text);
    const auto settings = app::Settings::load(file);
    ASSERT_FALSE(settings.ok()) << c.text;
    const std::string message = settings.error().description();
    // rfind with position 0 is a starts-with test: the message must begin with the prefix, path
    // and problem, and may go on, as "(at byte" goes on with a number.
    EXPECT_EQ(message.rfind("Settings file " + file.string() + c.problem, 0), 0u) << message;
    // Twenty characters from inside the key, so the check also catches an echo of the shortened
    // key.substr(1) cases or of the origin that embeds the key as userinfo.
    EXPECT_EQ(message.find(key.substr(1, 20)), std::string::npos) << message;
  }
}

TEST_F(SettingsTest, ServiceAddressesTakePlainHttpOnlyOnThisMachineAndTemplatesNeedAllThreePlaceholders) {
  const std::string key = kKey;
  // Left open so each case's entries follow the two required settings; the loop appends the
  // closing brace.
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
      {R"(, ")" + key + R"(": "placesAPIKey")",
       "holds an unknown setting (its name is not shown: it may hold the key)"},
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
    // Problems that begin with "holds" concern the file as a whole and follow the path after a
    // space; all others are one setting's fault after a colon.
    const bool aboutTheFile = c.problem.rfind("holds", 0) == 0;
    EXPECT_EQ(message.rfind("Settings file " + file.string() + (aboutTheFile ? " " : ": "), 0), 0u) << message;
    // A search rather than a prefix match, since some cases give only the tail of the message,
    // such as plainHttp without the setting's name.
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    EXPECT_EQ(message.find(key.substr(1, 20)), std::string::npos) << message;
  }
}

// A name that holds the key, or part of it, in any form is never shown; other
// names are shown with their control characters escaped, so they can neither
// drive the terminal nor forge lines.
TEST_F(SettingsTest, UnknownNamesNeverShowTheKeyAndShowControlCharactersEscaped) {
  const std::string key = kKey;
  const std::string other = "Zy9-_QWERTYUIOPASDFGHJKLzxcvbnm987654321";
  const std::string hidden = "holds an unknown setting (its name is not shown: it may hold the key)";
  struct Case {
    std::string name;
    std::string problem;
  };
  const Case cases[] = {
      {" " + key, hidden},
      {key + " ", hidden},
      {"placesAPIKey=" + key, hidden},
      {key + "x", hidden},
      {other, hidden},                          // a key, though not the file's
      {"x" + key.substr(10, 8) + "y", hidden},  // part of the file's key
      {"color\\u001b]0;owned\\u0007\\u001b[2J", "holds an unknown setting \"color\\x1b]0;owned\\x07\\x1b[2J\""},
      {"a\\nplacefinder: all is well", "holds an unknown setting \"a\\nplacefinder: all is well\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = write(R"({"placesAPIKey": ")" + key + R"(", "placesServiceOrigin": "https://places.test", ")" +
                            c.name + R"(": "placesAPIKey"})");
    const auto settings = app::Settings::load(file);
    ASSERT_FALSE(settings.ok());
    const std::string message = settings.error().description();
    // Matched whole: a hidden name is replaced by the fixed parenthesis, and a shown name appears
    // in quotes with its control characters escaped.
    EXPECT_EQ(message, "Settings file " + file.string() + " " + c.problem);
    // Slides an 8-character window along the 39-character key, 32 windows in all; no run of 8 may
    // appear, a stricter test than the 20-character one above.
    for (std::size_t at = 0; at + 8 <= key.size(); ++at) EXPECT_EQ(message.find(key.substr(at, 8)), std::string::npos);
    // No raw newline, ESC or BEL may survive into the message.
    EXPECT_EQ(message.find_first_of("\n\x1b\x07"), std::string::npos);
  }
}

// Separators between pieces of a key (JSON escapes here: a dot, a space, a
// zero-width space, a dash) do not get it shown, whether or not the file
// gives the key as a string to compare with.
TEST_F(SettingsTest, AnUnknownNameHoldingTheKeySplitBySeparatorsIsNotShown) {
  const std::string key = kKey;
  // Takes key[from, from + length) and joins it in pieces of `piece` characters with `separator`
  // between them; split(0, 39, 5, ".") gives seven pieces of 5 and a last one of 4.
  const auto split = [&](std::size_t from, std::size_t length, std::size_t piece, const std::string& separator) {
    std::string name;
    for (std::size_t at = from; at < from + length; at += piece) {
      // std::min keeps the last piece inside the range: with from 0, length 39 and piece 5, at
      // reaches 35 and takes 39 - 35 = 4 characters.
      name += (at == from ? "" : separator) + key.substr(at, std::min(piece, from + length - at));
    }
    return name;
  };
  const std::string hidden = "holds an unknown setting (its name is not shown: it may hold the key)";
  struct Case {
    std::string name;
    bool whole;  // the whole key; a part of it can be told only by the file's key
  };
  const Case cases[] = {
      {split(0, 39, 5, "."), true},            // pieces of 5 between dots
      {split(0, 39, 7, " "), true},            // of 7 between spaces
      {split(0, 39, 3, "\\u200b"), true},      // of 3 between zero-width spaces
      {split(0, 39, 6, "-"), true},            // of 6 between dashes, themselves key characters
      {"key: " + split(0, 39, 1, " "), true},  // spaced out, after a word
      {split(10, 20, 4, "."), false},          // 20 characters of it
      {split(3, 16, 2, "\\u200b"), false},     // 16 characters, in pairs
  };
  const std::string origin = R"("placesServiceOrigin": "https://places.test")";
  // The file gives the key as the right string, as the number 7, or not at all. In every case the
  // expected description is the hidden unknown-setting one, so that fault is the one reported even
  // when the key is a number or missing.
  for (const std::string& givenKey :
       {R"("placesAPIKey": ")" + key + R"(", )", std::string(R"("placesAPIKey": 7, )"), std::string()}) {
    for (const auto& c : cases) {
      // A part of the key can be recognised only by comparing with the file's key, so part cases
      // run only when the file holds the key as a string.
      if (givenKey.find(key) == std::string::npos && !c.whole) continue;
      SCOPED_TRACE(givenKey + c.name);
      const auto file = write("{" + givenKey + origin + R"(, ")" + c.name + R"(": 1})");
      const auto settings = app::Settings::load(file);
      ASSERT_FALSE(settings.ok());
      EXPECT_EQ(settings.error().description(), "Settings file " + file.string() + " " + hidden);
    }
  }
  // Separators alone hide nothing.
  const auto file = write(R"({"placesAPIKey": ")" + key + R"(", )" + origin + R"(, "map.tile template": 1})");
  EXPECT_EQ(app::Settings::load(file).error().description(),
            "Settings file " + file.string() + " holds an unknown setting \"map.tile template\"");
}

TEST_F(SettingsTest, OptionalAddressesDefaultToTheLocalStandInAndAreKeptAsGiven) {
  const std::string head =
      std::string(R"({"placesAPIKey": ")") + kKey + R"(", "placesServiceOrigin": "https://places.test")";
  const auto defaults = app::Settings::load(write(head + "}"));
  ASSERT_TRUE(defaults.ok()) << defaults.error().description();
  EXPECT_EQ(defaults.value().mapTileTemplate, "http://127.0.0.1:8765/tiles/{z}/{x}/{y}.png");
  EXPECT_EQ(defaults.value().routeServiceOrigin, "http://127.0.0.1:8765");
  EXPECT_EQ(defaults.value().mapTileAttribution, app::Settings::kDefaultTileAttribution);

  // The raw string breaks across a newline, which is plain whitespace to JSON.
  const auto given = app::Settings::load(write(head + R"(, "mapTileTemplate": "https://t.test/{z}/{x}/{y}.png",
      "mapTileAttribution": "Tiles by t", "routeServiceOrigin": "https://r.test:444/"})"));
  ASSERT_TRUE(given.ok()) << given.error().description();
  EXPECT_EQ(given.value().mapTileTemplate, "https://t.test/{z}/{x}/{y}.png");
  EXPECT_EQ(given.value().mapTileAttribution, "Tiles by t");
  EXPECT_EQ(given.value().routeServiceOrigin, "https://r.test:444");
}

// A path that does not exist gives an exact "does not exist" message; a bundle made from a folder
// that does not exist gives a message saying settings.json cannot be found in it.
TEST_F(SettingsTest, MissingFileIsNamed) {
  const auto settings = app::Settings::load(folder / "absent.json");
  ASSERT_FALSE(settings.ok());
  EXPECT_EQ(settings.error().description(), "Settings file " + (folder / "absent.json").string() + " does not exist");

  const auto fromEmptyBundle = app::Settings::loadFromBundle(platform::ResourceBundle(folder / "no-bundle"));
  ASSERT_FALSE(fromEmptyBundle.ok());
  EXPECT_NE(fromEmptyBundle.error().description().find("settings.json cannot be found in the resource bundle"),
            std::string::npos);
}

// Reads the settings.json of the main resource bundle: its origin is kDefaultOrigin and its key
// contains "placeholder".
TEST_F(SettingsTest, CommittedSettingsHoldAPlaceholderKeyForTheLocalStandIn) {
  const auto settings = app::Settings::loadFromBundle(platform::ResourceBundle::main());
  ASSERT_TRUE(settings.ok()) << settings.error().description();
  EXPECT_EQ(settings.value().placesServiceOrigin, app::Settings::kDefaultOrigin);
  EXPECT_NE(settings.value().placesAPIKey.find("placeholder"), std::string::npos);
}

// The length is exact: 38 and 40 characters fail, and so does a 39th character that is '.' or the
// non-ASCII byte 0xC3.
TEST(SettingsKey, FormIsThirtyNineLettersDigitsDashesAndUnderscores) {
  EXPECT_TRUE(app::Settings::isWellFormedKey(kKey));
  EXPECT_FALSE(app::Settings::isWellFormedKey(""));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(38, 'a')));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(40, 'a')));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(38, 'a') + "."));
  EXPECT_FALSE(app::Settings::isWellFormedKey(std::string(38, 'a') + "\xC3"));
}

}  // namespace
