/*
 * Runs the built program as a child process on an X server that Desktop starts, and waits up to 10
 * seconds for the window titled kTitle. Screenshots are polled until the home grid's colours show,
 * then the time to that frame is recorded and a PNG written. Closing the window, SIGTERM and
 * SIGINT must each end the program with status 0. program, environment() and folder come from
 * ProgramTest.
 */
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

// The home grid at scale 1: the Cafe icon's brown and the Hospital icon's
// red in the first row, under the navigation bar.
bool showsHomeGrid(const platform::Image& shot) {
  // The grid shows when the cafe sample is a middling red with green at least 0.1 below it and
  // blue below green, the hospital sample is strong red, and the bar's corner is near white.
  const auto cafe = shot.pixelAt(41, 89);
  const auto hospital = shot.pixelAt(168, 89);
  const auto bar = shot.pixelAt(5, 5);
  return cafe.red > 0.4 && cafe.red < 0.7 && cafe.green < cafe.red - 0.1 && cafe.blue < cafe.green &&
         hospital.red > 0.8 && hospital.green < 0.35 && hospital.blue < 0.35 && bar.red > 0.9 && bar.green > 0.9 &&
         bar.blue > 0.9;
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

  // The window shows the home screen once its first frame is drawn.
  platform::ImageRef shot;
  platform::ImageRef last;
  // A picture that does not match is kept in last, and shot is cleared, so after the loop shot is
  // set only when a picture matched before the deadline.
  while (Clock::now() < start + std::chrono::seconds(10)) {
    shot = desktop.picture(kTitle);
    if (shot) last = shot;
    if (shot && showsHomeGrid(*shot)) break;
    shot = nullptr;
  }
  // When pictures came but none matched, the last one's sampled colours are reported to show how
  // far off it was.
  if (!shot && last) {
    const auto cafe = last->pixelAt(41, 89);
    const auto hospital = last->pixelAt(168, 89);
    ADD_FAILURE() << "cafe " << cafe.red << " " << cafe.green << " " << cafe.blue << ", hospital " << hospital.red
                  << " " << hospital.green << " " << hospital.blue;
  }
  // Measured from before the child started, so it includes process start-up and window creation.
  const auto firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  ASSERT_TRUE(shot) << "the window never showed the screen";
  EXPECT_EQ(shot->pixelWidth(), 375);
  EXPECT_EQ(shot->pixelHeight(), 667);
  std::cout << "start to the first frame: " << static_cast<int>(firstFrame) << " ms" << std::endl;
  RecordProperty("firstFrameMilliseconds", static_cast<int>(firstFrame));
  // writePng gives a falsy result when it succeeds.
  EXPECT_FALSE(platform::Snapshot::writePng(*shot, folder / "window.png"));

  ASSERT_TRUE(desktop.close(kTitle));
  // The program must exit with status 0 within the 5.0 passed to waitForExit.
  EXPECT_EQ(run.waitForExit(5.0), 0) << run.allErrors();
}

TEST_F(ProgramTest, TermAndInterruptCloseTheWindowToo) {
  Desktop desktop;
  ASSERT_TRUE(desktop.open()) << "no X server (Xvfb) could be started";
  auto entries = environment();
  entries.push_back(desktop.environment());
  // Each signal gets a fresh run; stop sends it and returns the exit status, which must be 0.
  for (const int signal : {SIGTERM, SIGINT}) {
    ChildProcess run(program, {"--scale", "1"}, entries);
    ASSERT_TRUE(run.started());
    ASSERT_NE(desktop.waitForWindow(kTitle, Clock::now() + std::chrono::seconds(10)), 0u) << run.allErrors();
    EXPECT_EQ(run.stop(signal, 5.0), 0) << run.allErrors();
  }
}

}  // namespace
