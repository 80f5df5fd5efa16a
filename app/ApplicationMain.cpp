/*
 * Starts the program. It loads the settings from the main resource bundle and fixes them for the
 * run, registers the AR interface classes, launches the application with AppDelegate and the
 * "Main" interface file, then blocks in the main run loop. A settings or launch failure prints its
 * description and returns 1.
 */
#include "app/ApplicationMain.h"

#include <iostream>

#include "app/AppDelegate.h"
#include "app/AppSettings.h"
#include "ar/InterfaceClasses.h"
#include "platform/core/ResourceBundle.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"

namespace app {

namespace {
constexpr const char* kMainInterfaceFile = "Main";
}

int applicationMain(int /*argc*/, char** /*argv*/) {
  auto settings = Settings::loadFromBundle(platform::ResourceBundle::main());
  if (!settings) {
    std::cerr << "placefinder: " << settings.error().description() << std::endl;
    return 1;
  }
  // This happens before launch, so no earlier read can fix the key-less defaults.
  AppSettings::install(std::move(settings).value());

  ar::registerInterfaceClasses();
  platform::Application::Configuration configuration;
  configuration.mainInterfaceFile = kMainInterfaceFile;
  const auto failure =
      platform::Application::shared().launch(std::make_shared<AppDelegate>(), platform::LaunchOptions{}, configuration);
  if (failure) {
    std::cerr << "placefinder: " << failure->description() << std::endl;
    return 1;
  }
  platform::RunLoop::main().run();
  return 0;
}

}  // namespace app
