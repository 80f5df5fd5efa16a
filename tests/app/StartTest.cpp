/*
 * Tests that the delegate's launch hands the key of the installed test settings first to the map
 * view component and then to the places client, whatever the launch options, and creates no
 * window. It checks this through injected callbacks and through the platform registrations, which
 * the life-cycle handlers leave in place. A separate test checks Color::fromBytes, which divides
 * each component by 255.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program/AppDelegate.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PlacesClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "tests/app/TestSettings.h"

namespace {

TEST(AppDelegate, LaunchRegistersTheKeyWithTheMapComponentThenThePlacesClientWhateverTheOptions) {
  // Empty options and options holding a url and a source must give the same two calls in the same
  // order.
  for (const platform::LaunchOptions& options :
       {platform::LaunchOptions{}, platform::LaunchOptions{{"url", "placefinder://cafe"}, {"source", "test"}}}) {
    std::vector<std::string> calls;
    // The two callbacks stand in for the registrations, each recording the key with the name of
    // its receiver.
    app::AppDelegate delegate({[&](const std::string& key) { calls.push_back("map view component: " + key); },
                               [&](const std::string& key) { calls.push_back("places client: " + key); }});
    EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions(platform::Application::shared(), options));
    EXPECT_EQ(calls, (std::vector<std::string>{std::string("map view component: ") + testing_support::kTestKey,
                                               std::string("places client: ") + testing_support::kTestKey}));
    EXPECT_FALSE(delegate.window);
  }
}

TEST(AppDelegate, PlatformRegistrationsReceiveTheKeyAndLifeCycleHandlersChangeNothing) {
  // A default-constructed delegate registers with the platform, and MapServices::apiKey and
  // PlacesClient::apiKey read the key back.
  app::AppDelegate delegate;
  auto& application = platform::Application::shared();
  EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions(application, {}));
  EXPECT_EQ(platform::MapServices::apiKey(), testing_support::kTestKey);
  EXPECT_EQ(platform::PlacesClient::apiKey(), testing_support::kTestKey);
  delegate.applicationWillResignActive(application);
  delegate.applicationDidEnterBackground(application);
  delegate.applicationWillEnterForeground(application);
  delegate.applicationDidBecomeActive(application);
  delegate.applicationWillTerminate(application);
  EXPECT_EQ(platform::MapServices::apiKey(), testing_support::kTestKey);
  EXPECT_FALSE(delegate.window);
}

TEST(ColorFromIntegers, EachComponentIsDividedBy255WithAlphaOne) {
  struct Case {
    int red, green, blue;
    double r, g, b;
  };
  const Case cases[] = {
      {0, 0, 0, 0.0, 0.0, 0.0},
      {255, 255, 255, 1.0, 1.0, 1.0},
      {252, 252, 252, 252 / 255.0, 252 / 255.0, 252 / 255.0},
      {239, 91, 48, 239 / 255.0, 91 / 255.0, 48 / 255.0},
      {510, -255, 0, 2.0, -1.0, 0.0},  // no range check: passed on as they are
  };
  for (const auto& c : cases) {
    const auto color = platform::Color::fromBytes(c.red, c.green, c.blue);
    EXPECT_DOUBLE_EQ(color.red, c.r);
    EXPECT_DOUBLE_EQ(color.green, c.g);
    EXPECT_DOUBLE_EQ(color.blue, c.b);
    // Alpha is exactly 1.0, so a plain equality check is enough.
    EXPECT_EQ(color.alpha, 1.0);
  }
  // Checks 252 / 255 against the literal 0.98824 within 1e-5 rather than against another division.
  EXPECT_NEAR(platform::Color::fromBytes(252, 252, 252).red, 0.98824, 1e-5);
}

}  // namespace
