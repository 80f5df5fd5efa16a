#include "app/places/Settings.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/places/ServiceAddress.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/PrintableText.h"
#include "platform/core/ResourceBundle.h"
#include "platform/json/JsonSerialization.h"

namespace app {

namespace {

constexpr const char* kKeyName = "placesAPIKey";
constexpr const char* kOriginName = "placesServiceOrigin";
constexpr const char* kTileTemplateName = "mapTileTemplate";
constexpr const char* kTileAttributionName = "mapTileAttribution";
constexpr const char* kRouteOriginName = "routeServiceOrigin";
constexpr const char* kTileCacheName = "mapTileCacheMegabytes";

platform::Error error(const std::filesystem::path& file, const std::string& description) {
  return platform::Error{
      Settings::kErrorDomain, 1, {{platform::Error::kDescriptionKey, description}, {"file", file.string()}}};
}

// A fault of the file as a whole reads as one sentence about it: `predicate`
// follows its name ("is nested too deeply", "does not exist").
platform::Error fileProblem(const std::filesystem::path& file, const std::string& predicate) {
  return error(file, "Settings file " + file.string() + " " + predicate);
}

// A fault of one setting follows the file's name after a colon
// ("\"placesAPIKey\" is missing").
platform::Error settingProblem(const std::filesystem::path& file, const std::string& what) {
  return error(file, "Settings file " + file.string() + ": " + what);
}

bool isKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The settings a file may hold; anything else is a mistake worth naming.
constexpr const char* kKnownNames[] = {kKeyName,         kOriginName,   kTileTemplateName, kTileAttributionName,
                                       kRouteOriginName, kTileCacheName};

// Setting names are short words; a name with more key characters than this
// could be a key, or part of one, put in the wrong place.
constexpr std::size_t kLongestName = 24;
// A name sharing this many letters and digits in a row with the file's key holds part of it.
constexpr std::size_t kSharedKeyRun = 8;

// The characters of `text` that `keep` takes, in order. Dropping the rest
// (a dot, a space, a zero-width space, a dash) joins again the pieces of a
// key that separators split.
template <typename Keep>
std::string joined(std::string_view text, Keep keep) {
  std::string result;
  for (const char c : text) {
    if (keep(c)) result += c;
  }
  return result;
}

bool isLetterOrDigit(char c) {
  return isKeyCharacter(c) && c != '-' && c != '_';
}

// Whether `name` may hold `key`, or a key at all, in one piece or split by
// separators. `key` is the file's key as given, empty when it gives none.
bool mayHoldKey(const std::string& name, const std::string& key) {
  if (joined(name, isKeyCharacter).size() > kLongestName) return true;
  const std::string nameRun = joined(name, isLetterOrDigit);
  const std::string keyRun = joined(key, isLetterOrDigit);
  for (std::size_t at = 0; at + kSharedKeyRun <= keyRun.size(); ++at) {
    if (nameRun.find(std::string_view(keyRun).substr(at, kSharedKeyRun)) != std::string::npos) return true;
  }
  return false;
}

// The name of a setting nobody knows, unless it could hold the key (or part
// of it): that one is never shown. Control characters are shown as escapes.
std::string unknownSetting(const std::string& name, const std::string& key) {
  if (mayHoldKey(name, key)) return "holds an unknown setting (its name is not shown: it may hold the key)";
  return "holds an unknown setting \"" + platform::printableText(name) + "\"";
}

// The address under `name`, checked by `check`; absent when the file has none.
template <typename Check>
platform::Result<std::optional<std::string>> address(const std::filesystem::path& file, const nlohmann::json& json,
                                                     const char* name, Check check) {
  const auto entry = json.find(name);
  if (entry == json.end()) return std::optional<std::string>{};
  auto checked = entry->is_string() ? check(entry->get<std::string>()) : check(std::string{});
  if (!checked) return settingProblem(file, std::string("\"") + name + "\" " + checked.error().description());
  return std::optional<std::string>{std::move(checked).value()};
}

}  // namespace

std::string Settings::apiURL() const {
  return placesServiceOrigin + "/maps/api/place/";
}

std::string Settings::photoBaseURL() const {
  return placesServiceOrigin + "/maps/api/place/photo?maxwidth=400&photoreference=";
}

bool Settings::isWellFormedKey(std::string_view key) {
  if (key.size() != kKeyLength) return false;
  for (const char c : key) {
    if (!isKeyCharacter(c)) return false;
  }
  return true;
}

platform::Result<Settings> Settings::load(const std::filesystem::path& file) {
  const auto text = platform::readBoundedFile(file);
  if (!text) return fileProblem(file, text.error().description());

  // Only the fault's position is given: text around it may be the key.
  auto parsed = platform::parseJson(text.value());
  if (!parsed) return fileProblem(file, "is " + platform::jsonProblem(parsed.error()));
  const nlohmann::json json = std::move(parsed).value();
  if (!json.is_object()) return fileProblem(file, "must hold a JSON object");

  // The key as the file gives it, well formed or not, so that no part of it is shown.
  const auto given = json.find(kKeyName);
  const std::string givenKey = given != json.end() && given->is_string() ? given->get<std::string>() : std::string{};
  for (const auto& item : json.items()) {
    if (std::find(std::begin(kKnownNames), std::end(kKnownNames), item.key()) == std::end(kKnownNames)) {
      return fileProblem(file, unknownSetting(item.key(), givenKey));
    }
  }

  Settings settings;
  if (given == json.end()) return settingProblem(file, "\"placesAPIKey\" is missing");
  if (!given->is_string()) return settingProblem(file, "\"placesAPIKey\" must be a string");
  settings.placesAPIKey = givenKey;
  if (!isWellFormedKey(settings.placesAPIKey)) {
    return settingProblem(file, "\"placesAPIKey\" must be exactly 39 letters, digits, \"-\" or \"_\"");
  }

  if (!json.contains(kOriginName)) return settingProblem(file, "\"placesServiceOrigin\" is missing");
  const auto origin = address(file, json, kOriginName, ServiceAddress::origin);
  if (!origin) return origin.error();
  settings.placesServiceOrigin = *origin.value();

  const auto tiles = address(file, json, kTileTemplateName, ServiceAddress::tileTemplate);
  if (!tiles) return tiles.error();
  if (tiles.value()) settings.mapTileTemplate = *tiles.value();

  if (const auto attribution = json.find(kTileAttributionName); attribution != json.end()) {
    if (!attribution->is_string()) return settingProblem(file, "\"mapTileAttribution\" must be a string");
    settings.mapTileAttribution = attribution->get<std::string>();
  }

  const auto route = address(file, json, kRouteOriginName, ServiceAddress::origin);
  if (!route) return route.error();
  if (route.value()) settings.routeServiceOrigin = *route.value();

  if (const auto megabytes = json.find(kTileCacheName); megabytes != json.end()) {
    if (!megabytes->is_number_integer() || megabytes->get<std::int64_t>() < 1 ||
        megabytes->get<std::int64_t>() > kMaximumTileCacheMegabytes) {
      return settingProblem(file, "\"mapTileCacheMegabytes\" must be a whole number from 1 to 65536");
    }
    settings.mapTileCacheMegabytes = static_cast<int>(megabytes->get<std::int64_t>());
  }
  return settings;
}

platform::Result<Settings> Settings::loadFromBundle(const platform::ResourceBundle& bundle) {
  const auto path = bundle.pathForResource(kResourceName, "json");
  if (!path) return fileProblem(bundle.root() / "settings.json", "cannot be found in the resource bundle");
  return load(*path);
}

}  // namespace app
