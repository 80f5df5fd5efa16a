#pragma once

#include <string>

#include "app/places/Settings.h"

namespace app {

// The settings of this run, fixed once and read-only afterwards, so HTTP
// threads read them without a lock. The fixing is a one-time initialisation
// that is safe against concurrent first use.
class AppSettings {
 public:
  // Fixes `settings` for the run; false (and no change) when they were fixed
  // already, by an earlier install or a read.
  static bool install(Settings settings);
  // The fixed settings; a read before any install fixes the defaults (no key).
  static const Settings& current();
};

// The API key of this run.
inline const std::string& placesAPIKey() {
  return AppSettings::current().placesAPIKey;
}

}  // namespace app
