#pragma once

#include <optional>

#include "app/places/AppSettings.h"
#include "app/screens/AppClasses.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/SyntheticCamera.h"
#include "platform/maps/RouteService.h"
#include "platform/net/Reachability.h"
#include "platform/sensors/Device.h"
#include "tools/places-standin/PlacesStandin.h"

namespace flow_test {

inline constexpr const char* kKey = "flow-test-key-for-the-stand-in-000000000";

// The stand-in (places, photos and routes) for the whole process; the
// app's settings point at it from the first use on.
struct Services {
  Services() : standin(standinOptions()) {
    started = standin.start().ok();
    app::Settings settings;
    settings.placesAPIKey = kKey;
    settings.placesServiceOrigin = standin.origin();
    app::AppSettings::install(settings);
    platform::RouteService::setDefaultOrigin(standin.origin());
  }
  static standin::StandinOptions standinOptions() {
    standin::StandinOptions options;
    options.apiKey = kKey;
    return options;
  }
  standin::PlacesStandin standin;
  bool started = false;
};

inline Services& services() {
  static Services running;
  return running;
}

// What a flow needs before the app starts: a reachable network, the app's
// classes, a device whose location the app may use, the synthetic camera.
inline void prepareDevice() {
  platform::Reachability::setProbe([] { return std::optional<bool>(true); });
  app::registerAppClasses();
  const auto& device = platform::Device::main();
  device->setLocationServicesEnabled(true);
  device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);
  auto camera = platform::SyntheticCamera::create();
  platform::CaptureDevice::setDeviceSource(
      [camera] { return std::optional(platform::CaptureDevice::DeviceList{camera}); });
}

inline void releaseDevice() {
  platform::CaptureDevice::setDeviceSource(nullptr);
  platform::Reachability::setProbe({});
}

}  // namespace flow_test
