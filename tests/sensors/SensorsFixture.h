#pragma once

#include <memory>
#include <vector>

#include "platform/sensors/Device.h"
#include "platform/sensors/LocationManager.h"
#include "platform/sensors/LocationManagerDelegate.h"
#include "platform/sensors/ScriptedDevice.h"
#include "tests/support/ManualTime.h"

namespace sensors_test {

// Records what a location manager delivers.
struct RecordingLocationDelegate : platform::LocationManagerDelegate {
  void locationManagerDidUpdateLocations(platform::LocationManager& /*manager*/,
                                         const std::vector<platform::LocationRef>& locations) override {
    batches.push_back(locations);
  }
  void locationManagerDidUpdateHeading(platform::LocationManager& /*manager*/,
                                       const platform::Heading& heading) override {
    headings.push_back(heading.trueHeading);
  }
  std::vector<std::vector<platform::LocationRef>> batches;
  std::vector<double> headings;
};

// A fresh authorised device on a manual clock, a scripted player for it and
// a location manager over it with a recording delegate.
class SensorsTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    device = std::make_shared<platform::Device>();
    device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);
    script = std::make_unique<platform::ScriptedDevice>(device);
    manager = std::make_unique<platform::LocationManager>(device);
    delegate = std::make_shared<RecordingLocationDelegate>();
    manager->setDelegate(delegate);
  }

  std::shared_ptr<platform::Device> device;
  std::unique_ptr<platform::ScriptedDevice> script;
  std::unique_ptr<platform::LocationManager> manager;
  std::shared_ptr<RecordingLocationDelegate> delegate;
};

}  // namespace sensors_test
