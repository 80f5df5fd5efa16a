/*
 * Keeps the run's settings in one static, guarded by a single once-flag that either install or the
 * first read uses up.
 */
#include "app/places/AppSettings.h"

#include <mutex>

namespace app {

namespace {
std::once_flag fixed;
Settings& storage() {
  static Settings settings;
  return settings;
}
}  // namespace

bool AppSettings::install(Settings settings) {
  bool installed = false;
  std::call_once(fixed, [&] {
    storage() = std::move(settings);
    installed = true;
  });
  return installed;
}

const Settings& AppSettings::current() {
  // This empty call uses up the flag, so a later install fails, and it waits for an install that
  // is still running.
  std::call_once(fixed, [] {});
  return storage();
}

}  // namespace app
