#pragma once

#include <filesystem>
#include <memory>

#include "app/program/CommandLine.h"
#include "platform/capture/VideoFrame.h"
#include "platform/ui/Application.h"

namespace app {

// One run of the program once its settings are fixed: the app launched with
// AppDelegate and the main interface file, on the device of `scenario`.
struct ProgramRun {
  static constexpr const char* kMainInterfaceFile = "Main";

  CommandLine commandLine;
  std::filesystem::path scenario;
  std::filesystem::path tour;  // headless runs
  std::filesystem::path out;   // headless runs
  // The command line's camera picture as the start check decoded it: the
  // camera shows this frame, held from the start on, and never reads the
  // file again.
  std::shared_ptr<const platform::VideoFrame> picture;

  // In an SDL window on the real clock until the window is closed (or the
  // process is asked to stop: SIGINT and SIGTERM close the window). Returns
  // the exit status: 0 after a close, 1 when the app cannot start.
  int inWindow() const;
  // Through the tour on a manual clock, writing its snapshots into `out`.
  // Returns 0 when every step ran, 1 otherwise.
  int headless() const;

  static platform::Application::Configuration configuration();
};

}  // namespace app
