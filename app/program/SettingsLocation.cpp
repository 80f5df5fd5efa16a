/*
 * Finds the user's own settings file: fromProcess captures the two environment variables and
 * userFile turns them into a path, returned only when that file exists.
 */
#include "app/program/SettingsLocation.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable becomes nullopt; an empty one stays a string and then fails the
  // absolute-path test in userFile.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

SettingsLocation::Environment SettingsLocation::fromProcess() {
  return {variable("XDG_CONFIG_HOME"), variable("HOME")};
}

std::optional<std::filesystem::path> SettingsLocation::userFile(const Environment& environment) {
  std::filesystem::path configHome;
  // Only an absolute XDG_CONFIG_HOME counts; otherwise ~/.config.
  if (environment.xdgConfigHome && std::filesystem::path(*environment.xdgConfigHome).is_absolute()) {
    configHome = *environment.xdgConfigHome;
  } else if (environment.home && std::filesystem::path(*environment.home).is_absolute()) {
    configHome = std::filesystem::path(*environment.home) / ".config";
  } else {
    return std::nullopt;
  }
  const auto file = configHome / "placefinder" / "settings.json";
  std::error_code error;
  // A failing existence check is treated like a missing file; the error code is dropped, not
  // thrown.
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  return file;
}

}  // namespace app
