#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ApplicationDelegate.h"

namespace platform {
class Window;
}

namespace app {

// The application's delegate. Its launch handler gives the API key to the
// map view component and then to the places client, and does nothing else;
// the life-cycle handlers do nothing.
class AppDelegate : public platform::ApplicationDelegate {
 public:
  // Where the launch hands the key; the platform's registrations unless a
  // test gives its own.
  struct KeyRegistrations {
    std::function<void(const std::string&)> mapViewComponent;
    std::function<void(const std::string&)> placesClient;
  };

  AppDelegate();
  explicit AppDelegate(KeyRegistrations registrations) : registrations_(std::move(registrations)) {}

  bool applicationDidFinishLaunchingWithOptions(platform::Application& application,
                                                const platform::LaunchOptions& launchOptions) override;
  void applicationWillResignActive(platform::Application&) override {}
  void applicationDidEnterBackground(platform::Application&) override {}
  void applicationWillEnterForeground(platform::Application&) override {}
  void applicationDidBecomeActive(platform::Application&) override {}
  void applicationWillTerminate(platform::Application&) override {}

  // The application's window, absent until a host sets it; the launch never
  // reads or writes it (the platform's Application keeps the key window).
  std::shared_ptr<platform::Window> window;

 private:
  KeyRegistrations registrations_;
};

}  // namespace app
