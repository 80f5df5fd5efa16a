#include <fcntl.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureError.h"
#include "platform/capture/V4l2Camera.h"
#include "platform/capture/V4l2Stream.h"
#include "tests/capture/TestPictures.h"

namespace {

namespace fs = std::filesystem;
using platform::V4l2Camera;

TEST(V4l2Camera, AFolderWithoutCamerasListsNone) {
  // Entries named like cameras that are not: a plain file, a folder, a
  // character device that is no camera (/dev/null), a broken link, and
  // names that only look alike.
  const auto folder = capture_test::freshFolder("v4l2");
  capture_test::writeFile(folder / "video0", {1, 2, 3});
  fs::create_directory(folder / "video1");
  fs::create_symlink("/dev/null", folder / "video2");
  fs::create_symlink(folder / "gone", folder / "video3");
  capture_test::writeFile(folder / "video", {});
  capture_test::writeFile(folder / "video4x", {});
  capture_test::writeFile(folder / "videoX", {});
  EXPECT_TRUE(V4l2Camera::devicesIn(folder).empty());
  EXPECT_TRUE(V4l2Camera::devicesIn(folder / "absent").empty());
}

TEST(V4l2Camera, OpeningSomethingThatIsNoCameraFailsWithTheReason) {
  const auto folder = capture_test::freshFolder("v4l2-open");
  struct Case {
    fs::path path;
    int code;
  };
  const Case cases[] = {
      {"/dev/null", platform::CaptureError::Code::notACamera},
      {folder / "video9", platform::CaptureError::Code::openFailed},
  };
  for (const auto& c : cases) {
    auto camera = std::make_shared<V4l2Camera>(c.path, "test", platform::CaptureDevicePosition::back);
    auto input = platform::CaptureDeviceInput::create(camera);
    ASSERT_FALSE(input) << c.path;
    EXPECT_EQ(input.error().code, c.code) << c.path;
  }
}

TEST(V4l2Camera, ADeviceThatCannotStreamDeliversNothingAndStopsCleanly) {
  // /dev/null accepts no format and no buffers: the stream starts no thread.
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_NE(fd, -1);
  platform::V4l2Stream stream(fd);
  int frames = 0;
  auto mailbox = platform::FrameMailbox::create([&](auto) { ++frames; });
  stream.start(mailbox);
  stream.stop();
  stream.stop();
  EXPECT_EQ(frames, 0);
}

}  // namespace
