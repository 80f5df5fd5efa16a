#pragma once

#include "app/places/AppSettings.h"

namespace testing_support {

// The key every app test runs with; no console line may contain it.
inline constexpr const char* kTestKey = "test-key-for-the-places-client-00000000";

// Fixes the app's settings for this test process (the same on every call).
inline const app::Settings& installTestSettings() {
  app::Settings settings;
  settings.placesAPIKey = kTestKey;
  settings.placesServiceOrigin = "http://127.0.0.1:9";
  app::AppSettings::install(settings);
  return app::AppSettings::current();
}

// Installed before any test runs: the first read of the settings fixes them,
// and a test's members may read them as they are constructed.
inline const app::Settings& testSettings = installTestSettings();

}  // namespace testing_support
