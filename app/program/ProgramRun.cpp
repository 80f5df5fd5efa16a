#include "app/program/ProgramRun.h"

#include <iostream>

#include "app/places/AppSettings.h"
#include "app/program/AppDelegate.h"
#include "app/program/DeviceScenario.h"
#include "app/program/ProgramServices.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpSession.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/Tour.h"
#include "platform/render/TourRunner.h"
#include "platform/core/PrintableText.h"
#include "platform/render/WindowHost.h"

namespace app {

namespace {

// How long requests still running at the end may take to finish.
constexpr double kShutdownSeconds = 5.0;

int fail(const std::string& problem) {
  std::cerr << "placefinder: " << platform::printableText(problem) << std::endl;
  return 1;
}

// What is left once the app has gone: requests in flight finish (their
// answers are dropped with the loop's tasks) and no timer stays behind.
void finish() {
  platform::HttpSession::waitUntilIdle(kShutdownSeconds);
  platform::RunLoop::main().reset(std::make_shared<platform::ManualClock>());
}

}  // namespace

platform::Application::Configuration ProgramRun::configuration() {
  platform::Application::Configuration configuration;
  configuration.mainInterfaceFile = kMainInterfaceFile;
  return configuration;
}

int ProgramRun::inWindow() const {
  platform::WindowHost::Options options;
  options.scale = commandLine.scale;
  auto created = platform::WindowHost::create(options);
  if (!created) return fail(created.error().description() + " (try --headless)");
  auto host = created.value();
  int status = 0;
  {
    ProgramServices services(AppSettings::current(), commandLine);
    auto device = DeviceScenario::start(scenario, commandLine, picture, services.playsScenario());
    if (!device) return fail(device.error().description());
    if (auto failure = host->launch(std::make_shared<AppDelegate>(), configuration())) {
      status = fail(failure->description());
    } else {
      host->run();
    }
    // The device stops playing before the screens go, and the screens (with
    // their cameras, tracking and display links) go with the host.
  }
  host.reset();
  finish();
  return status;
}

int ProgramRun::headless() const {
  const auto loaded = platform::Tour::load(tour);
  if (!loaded) return fail(loaded.error().description());
  int status = 0;
  {
    platform::HeadlessHost::Options options;
    if (commandLine.scale) options.scale = *commandLine.scale;
    platform::HeadlessHost host(options);
    ProgramServices services(AppSettings::current(), commandLine);
    auto device = DeviceScenario::start(scenario, commandLine, picture);
    if (!device) return fail(device.error().description());
    if (auto failure = host.launch(std::make_shared<AppDelegate>(), configuration())) {
      status = fail(failure->description());
    } else {
      platform::TourRunner runner(host, {out});
      const auto failed = runner.run(loaded.value());
      for (const auto& snapshot : runner.snapshots()) std::cout << "placefinder: wrote " << platform::printableText(snapshot.string()) << "\n";
      if (failed) status = fail("tour " + tour.string() + ": " + failed->description());
    }
    device.value().reset();
  }
  finish();
  return status;
}

}  // namespace app
