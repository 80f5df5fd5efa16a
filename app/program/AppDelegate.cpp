#include "app/program/AppDelegate.h"

#include "app/places/AppSettings.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PlacesClient.h"
#include "platform/ui/Window.h"

namespace app {

AppDelegate::AppDelegate()
    : registrations_{[](const std::string& key) { platform::MapServices::provideAPIKey(key); },
                     [](const std::string& key) { platform::PlacesClient::provideAPIKey(key); }} {}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(platform::Application&, const platform::LaunchOptions&) {
  // Neither registration's answer matters here: a refused key shows later,
  // when the map or the places fail to load.
  registrations_.mapViewComponent(placesAPIKey());
  registrations_.placesClient(placesAPIKey());
  return true;
}

}  // namespace app
