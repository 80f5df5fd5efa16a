#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Where the settings of a run come from when the command line names no file:
// the user's own file, $XDG_CONFIG_HOME/placefinder/settings.json
// ($HOME/.config when XDG_CONFIG_HOME is unset, empty or relative), when it
// exists; otherwise absent, and the resources' settings.json serves.
class SettingsLocation {
 public:
  struct Environment {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
  };

  static Environment fromProcess();
  static std::optional<std::filesystem::path> userFile(const Environment& environment);
};

}  // namespace app
