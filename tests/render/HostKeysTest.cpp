/*
 * Feeds key events to HostKeys over a headless host running a plain view controller, then checks
 * the application state, interface orientation and simulated device heading that the keys change.
 * SetUp launches the app and gives the device a heading of 100; TearDown resets the shared
 * application so each test starts fresh. handle returns true only when it used the key.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/HeadlessHost.h"
#include "platform/render/HostKeys.h"
#include "platform/render/WindowHost.h"
#include "platform/sensors/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace {

using platform::Application;
using platform::ApplicationState;
using platform::InterfaceOrientation;
using platform::KeyEvent;

class HostKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application::Configuration configuration;
    configuration.rootViewController = [] { return platform::Object::make<platform::ViewController>(); };
    // launch returns a falsy value on success.
    ASSERT_FALSE(host.launch(nullptr, configuration));
    device->updateHeading(platform::Heading{100.0});
  }
  void TearDown() override { Application::shared().reset(); }

  platform::HeadlessHost host;
  std::shared_ptr<platform::Device> device = std::make_shared<platform::Device>();
  // Declared after device, since members are built in order and keys needs device.
  platform::HostKeys keys{device};
};

TEST_F(HostKeysTest, BackgroundKeyTogglesAndReleasesAreIgnored) {
  EXPECT_TRUE(keys.handle(KeyEvent{"B", true, false}));
  EXPECT_EQ(Application::shared().applicationState(), ApplicationState::background);
  // A key release is not used.
  EXPECT_FALSE(keys.handle(KeyEvent{"B", false, false}));
  EXPECT_FALSE(keys.handle(KeyEvent{"B", true, true}));  // held key: no flapping
  EXPECT_EQ(Application::shared().applicationState(), ApplicationState::background);
  EXPECT_TRUE(keys.handle(KeyEvent{"B", true, false}));
  EXPECT_EQ(Application::shared().applicationState(), ApplicationState::active);
}

TEST_F(HostKeysTest, OrientationKeySkipsWhatTheScreenRefuses) {
  // The plain screen refuses upside down, so portrait turns to landscape (3).
  EXPECT_TRUE(keys.handle(KeyEvent{"O", true, false}));
  // Lets the host run for a second before the orientation is read.
  host.advance(1.0);
  EXPECT_EQ(Application::shared().statusBarOrientation(), InterfaceOrientation::landscapeRight);
  // Landscape makes the main screen wider than it is tall.
  EXPECT_GT(Application::shared().mainScreenBounds().size.width, Application::shared().mainScreenBounds().size.height);
}

TEST_F(HostKeysTest, DeviceKeysMoveTheDeviceAndOtherKeysPassOn) {
  EXPECT_TRUE(keys.handle(KeyEvent{"Right", true, true}));  // held arrows repeat
  ASSERT_TRUE(device->heading());
  // One right-arrow press adds 5 degrees: 100 becomes 105.
  EXPECT_DOUBLE_EQ(device->heading()->trueHeading, 105.0);
  // An unknown key is not used, so it can pass on to the app.
  EXPECT_FALSE(keys.handle(KeyEvent{"X", true, false}));
}

}  // namespace
