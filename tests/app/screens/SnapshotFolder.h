#pragma once

#include <filesystem>
#include <string>

#include "tests/support/LoopbackHttpServer.h"

namespace screens_test {

// Snapshots are drawn at the scale of the phone's screen.
inline constexpr double kSnapshotScale = 2.0;

// The folder the screen tests write their snapshots to, made once per process.
inline const std::filesystem::path& snapshotFolder() {
  static const auto folder = testing_support::makeTestFolder("screen-snapshots");
  return folder;
}

}  // namespace screens_test
