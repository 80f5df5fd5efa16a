// Interface file and storyboard bytes -> objects or the file's error.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fuzz/FuzzInput.h"
#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/core/ResourceBundle.h"
#include "platform/core/RunLoop.h"
#include "platform/maps/InterfaceClasses.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Storyboard.h"
#include "platform/widgets/InterfaceClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The folder, the console capture and the class registration are static, so they are set up once
  // per process, not once per input.
  static const std::filesystem::path root = fuzzing::scratchFolder("interface");
  static platform::ConsoleCapture console;
  static const bool registered = [] {
    platform::maps::registerInterfaceClasses();
    platform::widgets::registerInterfaceClasses();
    return true;
  }();
  (void)registered;
  platform::ResourceBundle::main().setRoot(root);
  // Each input gets a fresh manual clock on the main run loop.
  platform::RunLoop::main().reset(std::make_shared<platform::ManualClock>());
  // The input overwrites Fuzz.json in the bundle root; trunc keeps no tail of a longer earlier
  // input.
  std::ofstream(root / "Fuzz.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  (void)platform::InterfaceFile::load("Fuzz");
  // Only a storyboard that loads is asked for its initial view controller.
  if (auto storyboard = platform::Storyboard::load("Fuzz"); storyboard.ok()) {
    (void)storyboard.value()->instantiateInitialViewController();
  }
  // Advancing the manual clock by 1.0 runs what the loads scheduled, before the captured console
  // is emptied for the next input.
  platform::RunLoop::main().advance(1.0);
  console.clear();
  return 0;
}
