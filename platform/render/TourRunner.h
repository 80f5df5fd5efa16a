#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Error.h"
#include "platform/render/Tour.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/DeviceControls.h"

namespace platform {

class HeadlessHost;

// Runs a tour through a launched headless host. Time moves only through the
// host, in steps of one display frame; after each step the runner waits
// (on the real clock) until no HTTP request is left in flight and hands the
// answers to the main loop, so with a manual clock a tour gives the same
// pictures every time, however fast the peers answer.
class TourRunner {
 public:
  struct Options {
    std::filesystem::path outputFolder;  // where snapshots go; made when missing
    std::shared_ptr<Device> device = Device::main();
    double networkTimeout = 30.0;  // seconds a request may take before the tour fails
  };

  TourRunner(HeadlessHost& host, Options options);

  // Runs the steps in order and stops at the first that fails, with an error
  // that names the step ("step 4 (tap on the text \"Cafe\"): ...").
  std::optional<Error> run(const Tour& tour);

  // The snapshots written so far, in order.
  const std::vector<std::filesystem::path>& snapshots() const { return snapshots_; }

 private:
  std::optional<std::string> perform(const Tour::Step& step);
  std::optional<std::string> wait(double seconds);
  std::optional<std::string> tap(const Tour::Tap& tap);
  std::optional<std::string> snapshot(const std::string& name);
  // Lets every request in flight finish and its answer reach the main loop.
  std::optional<std::string> settleNetwork();

  HeadlessHost& host_;
  Options options_;
  DeviceControls controls_;
  std::vector<std::filesystem::path> snapshots_;
};

}  // namespace platform
