/*
 * Reads the JSON settings file and checks its two entries, the places API key and the service
 * origin, returning either a Settings or an error that names the file. The key must have the exact
 * required length and hold only letters, digits, "-" or "_". The origin is reduced to scheme and
 * authority without a trailing slash, which apiURL() and photoBaseURL() rely on when they append
 * their paths. Error messages quote no file content, only byte positions and entry names.
 */
#include "app/Settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/ResourceBundle.h"
#include "platform/net/JsonSerialization.h"
#include "platform/net/Url.h"

namespace app {

namespace {

constexpr const char* kKeyName = "placesAPIKey";
constexpr const char* kOriginName = "placesServiceOrigin";

// Every settings fault has code 1 in the settings domain. It carries the file path both in its
// description and under "file".
platform::Error problem(const std::filesystem::path& file, const std::string& what) {
  return platform::Error{
      Settings::kErrorDomain,
      1,
      {{platform::Error::kDescriptionKey, "Settings file " + file.string() + ": " + what}, {"file", file.string()}}};
}

bool isKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// "http(s)://host[:port]" with nothing after the authority but an optional "/".
std::optional<std::string> normalisedOrigin(std::string text) {
  if (!text.empty() && text.back() == '/') text.pop_back();
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  const std::string scheme = text.substr(0, schemeEnd);
  const std::string authority = text.substr(schemeEnd + 3);
  // A "/", "?", "#" or "@" after the scheme would mean a path, query, fragment or user part, and
  // an origin may have none of these.
  if ((scheme != "http" && scheme != "https") || authority.empty() ||
      authority.find_first_of("/?#@") != std::string::npos) {
    return std::nullopt;
  }
  // The platform parser must also accept the origin with a "/" path before it is used.
  if (!platform::Url::parse(text + "/")) return std::nullopt;
  return text;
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
    // A parse error without a "byte" entry is reported as nesting that is too deep.
    return problem(file, byte != info.end() ? "is not valid JSON (at byte " + byte->second + ")"
                                            : "is not valid JSON (nested too deeply)");
  }
  const nlohmann::json json = std::move(parsed).value();
  if (!json.is_object()) return problem(file, "must hold a JSON object");

  Settings settings;
  const auto key = json.find(kKeyName);
  if (key == json.end()) return problem(file, "\"placesAPIKey\" is missing");
  if (!key->is_string()) return problem(file, "\"placesAPIKey\" must be a string");
  settings.placesAPIKey = key->get<std::string>();
  if (!isWellFormedKey(settings.placesAPIKey)) {
    return problem(file, "\"placesAPIKey\" must be exactly 39 letters, digits, \"-\" or \"_\"");
  }

  const auto origin = json.find(kOriginName);
  if (origin == json.end()) return problem(file, "\"placesServiceOrigin\" is missing");
  // A value that is not a string fails with the same message as a malformed origin.
  const auto normalised = origin->is_string() ? normalisedOrigin(origin->get<std::string>()) : std::nullopt;
  if (!normalised) {
    return problem(file, "\"placesServiceOrigin\" must be an http or https origin such as \"https://host:port\"");
  }
  settings.placesServiceOrigin = *normalised;
  return settings;
}

platform::Result<Settings> Settings::loadFromBundle(const platform::ResourceBundle& bundle) {
  const auto path = bundle.pathForResource(kResourceName, "json");
  if (!path) return problem(bundle.root() / "settings.json", "cannot be found in the resource bundle");
  return load(*path);
}

}  // namespace app
