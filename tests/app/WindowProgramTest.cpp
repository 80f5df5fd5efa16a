#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Snapshot.h"
#include "platform/ui/Image.h"
#include "tests/app/Desktop.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

using program_test::Desktop;
using program_test::ProgramTest;
using testing_support::ChildProcess;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Place finder";

bool near(const platform::Color& c, int red, int green, int blue) {
  return std::abs(c.red * 255 - red) < 4 && std::abs(c.green * 255 - green) < 4 && std::abs(c.blue * 255 - blue) < 4;
}

TEST_F(ProgramTest, WindowShowsTheFirstScreenAndAClosingEndsTheProgramWithStatusZero) {
  Desktop desktop;
  ASSERT_TRUE(desktop.open()) << "no X server (Xvfb) could be started";
  const auto start = Clock::now();
  auto entries = environment();
  entries.push_back(desktop.environment());
  ChildProcess run(program, {"--scale", "1"}, entries);
  ASSERT_TRUE(run.started());
  ASSERT_NE(desktop.waitForWindow(kTitle, start + std::chrono::seconds(10)), 0u) << run.allErrors();

  // The window shows the first screen once its first frame is drawn: the
  // panel over the white screen.
  platform::ImageRef shot;
  while (Clock::now() < start + std::chrono::seconds(10)) {
    shot = desktop.picture(kTitle);
    if (shot && near(shot->pixelAt(100, 200), 62, 92, 111) && near(shot->pixelAt(5, 90), 255, 255, 255)) break;
    shot = nullptr;
  }
  const auto firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  ASSERT_TRUE(shot) << "the window never showed the screen";
  EXPECT_EQ(shot->pixelWidth(), 375);
  EXPECT_EQ(shot->pixelHeight(), 667);
  std::cout << "start to the first frame: " << static_cast<int>(firstFrame) << " ms" << std::endl;
  RecordProperty("firstFrameMilliseconds", static_cast<int>(firstFrame));
  EXPECT_FALSE(platform::Snapshot::writePng(*shot, folder / "window.png"));

  ASSERT_TRUE(desktop.close(kTitle));
  EXPECT_EQ(run.waitForExit(5.0), 0) << run.allErrors();
}

TEST_F(ProgramTest, TermAndInterruptCloseTheWindowToo) {
  Desktop desktop;
  ASSERT_TRUE(desktop.open()) << "no X server (Xvfb) could be started";
  auto entries = environment();
  entries.push_back(desktop.environment());
  for (const int signal : {SIGTERM, SIGINT}) {
    ChildProcess run(program, {"--scale", "1"}, entries);
    ASSERT_TRUE(run.started());
    ASSERT_NE(desktop.waitForWindow(kTitle, Clock::now() + std::chrono::seconds(10)), 0u) << run.allErrors();
    EXPECT_EQ(run.stop(signal, 5.0), 0) << run.allErrors();
  }
}

}  // namespace
