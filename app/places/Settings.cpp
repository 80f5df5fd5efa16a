#include "app/places/Settings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/places/ServiceAddress.h"
#include "platform/core/ResourceBundle.h"
#include "platform/json/JsonSerialization.h"

namespace app {

namespace {

constexpr const char* kKeyName = "placesAPIKey";
constexpr const char* kOriginName = "placesServiceOrigin";
constexpr const char* kTileTemplateName = "mapTileTemplate";
constexpr const char* kTileAttributionName = "mapTileAttribution";
constexpr const char* kRouteOriginName = "routeServiceOrigin";

platform::Error problem(const std::filesystem::path& file, const std::string& what) {
  return platform::Error{
      Settings::kErrorDomain,
      1,
      {{platform::Error::kDescriptionKey, "Settings file " + file.string() + ": " + what}, {"file", file.string()}}};
}

bool isKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The settings a file may hold; anything else is a mistake worth naming.
constexpr const char* kKnownNames[] = {kKeyName, kOriginName, kTileTemplateName, kTileAttributionName,
                                       kRouteOriginName};

// The name of a setting nobody knows, unless it could be a key put in the
// wrong place: that one is never shown.
std::string unknownSetting(const std::string& name) {
  if (Settings::isWellFormedKey(name)) return "holds an unknown setting (its name has the form of a key)";
  return "holds an unknown setting \"" + name + "\"";
}

// The address under `name`, checked by `check`; absent when the file has none.
template <typename Check>
platform::Result<std::optional<std::string>> address(const std::filesystem::path& file, const nlohmann::json& json,
                                                     const char* name, Check check) {
  const auto entry = json.find(name);
  if (entry == json.end()) return std::optional<std::string>{};
  auto checked = entry->is_string() ? check(entry->get<std::string>()) : check(std::string{});
  if (!checked) return problem(file, std::string("\"") + name + "\" " + checked.error().description());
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return problem(file, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();

  // Only the fault's position is given: text around it may be the key.
  auto parsed = platform::parseJson(text.str());
  if (!parsed) {
    const auto& info = parsed.error().userInfo;
    const auto byte = info.find("byte");
    return problem(file, byte != info.end() ? "is not valid JSON (at byte " + byte->second + ")"
                                            : "is not valid JSON (nested too deeply)");
  }
  const nlohmann::json json = std::move(parsed).value();
  if (!json.is_object()) return problem(file, "must hold a JSON object");

  for (const auto& item : json.items()) {
    if (std::find(std::begin(kKnownNames), std::end(kKnownNames), item.key()) == std::end(kKnownNames)) {
      return problem(file, unknownSetting(item.key()));
    }
  }

  Settings settings;
  const auto key = json.find(kKeyName);
  if (key == json.end()) return problem(file, "\"placesAPIKey\" is missing");
  if (!key->is_string()) return problem(file, "\"placesAPIKey\" must be a string");
  settings.placesAPIKey = key->get<std::string>();
  if (!isWellFormedKey(settings.placesAPIKey)) {
    return problem(file, "\"placesAPIKey\" must be exactly 39 letters, digits, \"-\" or \"_\"");
  }

  if (!json.contains(kOriginName)) return problem(file, "\"placesServiceOrigin\" is missing");
  const auto origin = address(file, json, kOriginName, ServiceAddress::origin);
  if (!origin) return origin.error();
  settings.placesServiceOrigin = *origin.value();

  const auto tiles = address(file, json, kTileTemplateName, ServiceAddress::tileTemplate);
  if (!tiles) return tiles.error();
  if (tiles.value()) settings.mapTileTemplate = *tiles.value();

  if (const auto attribution = json.find(kTileAttributionName); attribution != json.end()) {
    if (!attribution->is_string()) return problem(file, "\"mapTileAttribution\" must be a string");
    settings.mapTileAttribution = attribution->get<std::string>();
  }

  const auto route = address(file, json, kRouteOriginName, ServiceAddress::origin);
  if (!route) return route.error();
  if (route.value()) settings.routeServiceOrigin = *route.value();
  return settings;
}

platform::Result<Settings> Settings::loadFromBundle(const platform::ResourceBundle& bundle) {
  const auto path = bundle.pathForResource(kResourceName, "json");
  if (!path) return problem(bundle.root() / "settings.json", "cannot be found in the resource bundle");
  return load(*path);
}

}  // namespace app
