/*
 * Drives CaptureSession with a FakeCamera under manual time. A started stream holds a mailbox that
 * keeps only the newest frame, and the session hands that frame to the main loop when the loop is
 * drained, counting each hand-over and notifying observers. The tests pin down when a session
 * starts and stops its stream, and that one input belongs to at most one session. They also check
 * that frames put from another thread never wait for the main loop.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureError.h"
#include "platform/capture/CaptureSession.h"
#include "tests/capture/FakeCamera.h"
#include "tests/support/ManualTime.h"

namespace {

using capture_test::FakeCamera;
using capture_test::FakeStream;
using platform::CaptureDeviceInput;
using platform::CaptureSession;
using platform::VideoFrame;

class CaptureSessionTest : public testing_support::ManualTimeTest {
 protected:
  // Each call opens a new stream on the same camera; stream() returns the one opened last.
  std::shared_ptr<CaptureDeviceInput> openInput() {
    auto input = CaptureDeviceInput::create(camera);
    EXPECT_TRUE(input);
    return input.value();
  }
  FakeStream& stream() { return *camera->streams.back(); }
  // Reads the top-left pixel of the session's current frame, or 0 when none has arrived yet.
  static std::uint32_t shownColour(const CaptureSession& session) {
    return session.latestFrame() ? session.latestFrame()->pixel(0, 0) : 0;
  }

  std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>("cam");
};

// The device's own error text reaches the caller unchanged, and a null device gives an error
// instead of an input.
TEST_F(CaptureSessionTest, InputCreationPassesOnTheDevicesOwnError) {
  camera->openError = platform::CaptureError::make(platform::CaptureError::Code::openFailed, "busy");
  auto input = CaptureDeviceInput::create(camera);
  ASSERT_FALSE(input);
  EXPECT_EQ(input.error().description(), "busy");
  EXPECT_FALSE(CaptureDeviceInput::create(nullptr));
}

TEST_F(CaptureSessionTest, HoldsOneInputAndAnInputServesOneSession) {
  CaptureSession session;
  CaptureSession other;
  auto first = openInput();
  auto second = openInput();
  EXPECT_FALSE(session.canAddInput(nullptr));
  ASSERT_TRUE(session.canAddInput(first));
  session.addInput(first);
  // A second input is refused while one is held, and the later addInput of second leaves the count
  // at one. An input already in a session is refused by every other session.
  EXPECT_FALSE(session.canAddInput(second));
  EXPECT_FALSE(other.canAddInput(first));
  session.addInput(second);
  EXPECT_EQ(session.inputs().size(), 1u);
  EXPECT_TRUE(other.canAddInput(second));

  // A camera unplugged after it was opened.
  camera->connected = false;
  // Once the camera reports itself disconnected, even an input held by no session is refused.
  EXPECT_FALSE(other.canAddInput(second));
}

TEST_F(CaptureSessionTest, NewestFrameReachesTheMainLoopOnceAndStaysAfterTheCameraFallsSilent) {
  CaptureSession session;
  session.addInput(openInput());
  int observed = 0;
  // The callback runs once per hand-over, not once per frame put; resetting the token later stops
  // it.
  auto token = session.observeFrames([&] { ++observed; });
  session.startRunning();
  EXPECT_EQ(stream().starts, 1);

  // Three frames before the main loop gets round to them: one hand-over, the newest.
  ASSERT_TRUE(stream().put(VideoFrame::rgb(255, 0, 0)));
  stream().put(VideoFrame::rgb(0, 255, 0));
  stream().put(VideoFrame::rgb(0, 0, 255));
  // Frames sit in the mailbox until the loop runs, so nothing is shown before the drain.
  EXPECT_EQ(session.latestFrame(), nullptr);
  loop().drain();
  EXPECT_EQ(shownColour(session), VideoFrame::rgb(0, 0, 255));
  EXPECT_EQ(session.frameCount(), 1u);
  EXPECT_EQ(observed, 1);

  // Five seconds with no frames leave the last picture in place: silence does not clear it.
  advance(5.0);
  EXPECT_EQ(shownColour(session), VideoFrame::rgb(0, 0, 255));
  token.reset();
  stream().put(VideoFrame::rgb(9, 9, 9));
  loop().drain();
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(shownColour(session), VideoFrame::rgb(9, 9, 9));
}

TEST_F(CaptureSessionTest, StoppingDropsFramesStillOnTheWayAndKeepsTheLastShown) {
  CaptureSession session;
  session.addInput(openInput());
  session.startRunning();
  // Starting or stopping twice reaches the stream only once, as the starts and stops counters
  // show.
  session.startRunning();
  EXPECT_EQ(stream().starts, 1);
  stream().put(VideoFrame::rgb(1, 2, 3));
  loop().drain();
  auto mailbox = stream().mailbox();
  // This 1 × 1 frame is put straight into the mailbox after the last drain, so it is still on its
  // way when the session stops; after the drain, the 1,2,3 frame remains shown.
  mailbox->put(std::make_shared<VideoFrame>(1, 1));
  session.stopRunning();
  session.stopRunning();
  EXPECT_EQ(stream().stops, 1);
  loop().drain();
  EXPECT_EQ(shownColour(session), VideoFrame::rgb(1, 2, 3));

  // A stopped session starts its stream again on request.
  session.startRunning();
  EXPECT_EQ(stream().starts, 2);
}

TEST_F(CaptureSessionTest, AnInputAddedWhileRunningStartsAtOnceAndDestructionStopsTheCamera) {
  auto session = std::make_unique<CaptureSession>();
  session->startRunning();
  auto input = openInput();
  // Adding an input to a session that is already running starts the input's stream inside
  // addInput.
  session->addInput(input);
  EXPECT_EQ(stream().starts, 1);
  auto mailbox = stream().mailbox();
  mailbox->put(std::make_shared<VideoFrame>(1, 1));
  // Destroying the session stops the stream and frees the input from it while a frame still waits
  // in the mailbox.
  session.reset();
  EXPECT_EQ(camera->streams.back()->stops, 1);
  EXPECT_FALSE(input->inSession());
  loop().drain();  // the pending hand-over finds no session and does nothing
}

TEST_F(CaptureSessionTest, FramesFromACameraThreadArriveWithoutBlockingIt) {
  CaptureSession session;
  session.addInput(openInput());
  session.startRunning();
  auto mailbox = stream().mailbox();
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  // Each frame is 1 pixel high and i pixels wide, so the width of what arrives tells which put
  // won.
  std::thread capturing([&] {
    for (int i = 1; i <= 200; ++i) mailbox->put(std::make_shared<VideoFrame>(i, 1));
    std::lock_guard lock(mutex);
    finished = true;
    done.notify_one();
  });
  {
    // The thread puts all its frames while the main loop runs nothing.
    std::unique_lock lock(mutex);
    // The test waits up to ten seconds while the main loop runs nothing; if put blocked until the
    // loop took frames, this would time out.
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return finished; }));
  }
  capturing.join();
  loop().drain();
  ASSERT_NE(session.latestFrame(), nullptr);
  // Of the 200 frames, only the last, 200 wide, is handed over, and in a single hand-over.
  EXPECT_EQ(session.latestFrame()->width(), 200);
  EXPECT_EQ(session.frameCount(), 1u);
}

}  // namespace
