#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/screens/AppClasses.h"
#include "platform/core/Console.h"
#include "platform/net/HttpSession.h"
#include "platform/net/Reachability.h"
#include "platform/sensors/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressDisplay.h"
#include "tests/app/screens/ScreenService.h"
#include "tests/support/ManualTime.h"

namespace screens_test {

inline const platform::Rect kPhoneScreen{0, 0, 375, 667};

// A phone screen with a navigation stack over a plain first screen, an
// authorised device, the loopback service and a console capture. Network
// answers are awaited with settle(), which waits until no request runs and
// then runs what they handed to the main loop: nothing sleeps.
class ScreenTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    ScreenService::shared().reset();
    app::registerAppClasses();
    platform::Reachability::setProbe([] { return std::optional<bool>(true); });
    device = std::make_shared<platform::Device>();
    device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);
    window = platform::View::make<platform::Window>(kPhoneScreen);
    navigation =
        platform::Object::make<platform::NavigationController>(platform::Object::make<platform::ViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }

  void TearDown() override {
    settle();
    for (const auto& line : console.lines()) EXPECT_EQ(line.find(kTestKey), std::string::npos) << line;
    ScreenService::shared().reset();
    platform::Reachability::setProbe({});
    platform::ProgressDisplay::shared().dismiss();
    ManualTimeTest::TearDown();
  }

  // Waits for every request to end, then runs what their answers posted.
  void settle() {
    ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    loop().drain();
  }

  // Console lines that begin with `prefix`.
  std::vector<std::string> linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& line : console.lines()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  platform::ConsoleCapture console;
  std::shared_ptr<platform::Device> device;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::NavigationController> navigation;
};

}  // namespace screens_test
