#pragma once

#include "app/places/Settings.h"
#include "app/program/CommandLine.h"

namespace app {

// The services a run of the program sets up before its first screen and
// takes down after its last: the map's tile source and the route service's
// origin from the settings, and where the device's readings come from.
// Main thread; one at a time.
class ProgramServices {
 public:
  // A headless tour keeps tiles in memory only (every run starts from the
  // same empty cache, so its pictures repeat) and always plays a scenario;
  // a window run caches tiles in the user's cache folder and takes the
  // system's location and sensor services unless given a scenario file.
  ProgramServices(const Settings& settings, const CommandLine& commandLine);
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  // Whether the scenario's readings are to be played into the device (the
  // system services feed it otherwise).
  bool playsScenario() const { return playsScenario_; }

 private:
  bool playsScenario_ = true;
};

}  // namespace app
