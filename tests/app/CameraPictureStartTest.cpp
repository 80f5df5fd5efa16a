// The camera picture named on the command line: what the start accepts, the
// camera shows; what the camera could not show ends the start.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/program/DeviceScenario.h"
#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureSession.h"
#include "platform/capture/PictureFile.h"
#include "platform/ui/Image.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualTime.h"
#include "tests/support/PictureBombs.h"

namespace {

namespace fs = std::filesystem;
using program_test::ProgramTest;
using testing_support::ChildProcess;

// Writes the bytes unchanged in binary mode, so truncated and forged pictures reach the disk
// exactly as built. The temporary stream is flushed and closed when the statement ends, which is
// before any child process reads the file.
void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A headless run takes a large photo as its camera and follows a tour that taps Cafe, opens the AR
// view and saves a snapshot. The photo's single colour must then appear in a corner of that
// snapshot.
TEST_F(ProgramTest, APhonePhotoAsTheCameraShowsBehindTheLabels) {
  // 24 MP, as phones take them, in one colour that the AR view shows where no label is.
  const fs::path photo = folder / "phone.jpg";
  // 6000 x 4000 is 24 million pixels, all of one colour, so any pixel that the camera shows should
  // carry that colour.
  write(photo, testing_support::solidJpeg(6000, 4000, 0x2080C0));
  const fs::path tour = folder / "tour.json";
  std::ofstream(tour) << R"({"steps": [{"wait": 1}, {"tap": {"text": "Cafe"}}, {"wait": 3},
    {"tap": {"identifier": "btnArview"}}, {"wait": 2}, {"snapshot": "ar"}]})";
  ChildProcess run(program, {"--headless", "--camera", photo.string(), "--tour", tour.string(), "--out",
                             (folder / "shots").string(), "--scale", "1"},
                   environment());
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.waitForExit(60.0), 0) << run.allErrors();
  // Besides exiting with 0, the run must not report a failed capture session anywhere in its
  // output.
  EXPECT_EQ(run.allOutput().find("Cannot create capture session"), std::string::npos);
  const auto shot = platform::Image::fromFile(folder / "shots" / "ar.png");
  ASSERT_TRUE(shot);
  const auto corner = shot->pixelAt(4, shot->pixelHeight() - 4);  // below and beside the labels
  // The snapshot's channels are fractions from 0 to 1, so each byte of the colour is divided by
  // 255. Red 0x20 is 32/255, about 0.125; green 0x80 is about 0.502; blue 0xC0 is about 0.753. The
  // 0.03 margin allows for JPEG loss.
  EXPECT_NEAR(corner.red, 0x20 / 255.0, 0.03);
  EXPECT_NEAR(corner.green, 0x80 / 255.0, 0.03);
  EXPECT_NEAR(corner.blue, 0xC0 / 255.0, 0.03);
}

// Each of three pictures that cannot be shown must end the start with exit code 2. The only error
// output must be one line that names the file and the size the picture states.
TEST_F(ProgramTest, ACameraPictureThatCannotBeShownEndsTheStartWithOneLine) {
  // Each row holds 6000 * 3 bytes, three per pixel, and each byte is (x ^ y) & 0xFF. For example,
  // x = 5 and y = 3 give 6, so neighbouring bytes differ.
  const std::string photo = testing_support::encodeJpeg(6000, 4000, [](int y, unsigned char* row) {
    for (int x = 0; x < 6000 * 3; ++x) row[x] = static_cast<unsigned char>((x ^ y) & 0xFF);
  });
  const fs::path truncated = folder / "truncated.jpg";
  // Only the first half of the encoded picture is kept. The header, with its 6000 x 4000 size,
  // stays readable, so the expected message still names that size.
  write(truncated, photo.substr(0, photo.size() / 2));
  const fs::path claiming = folder / "claiming.png";
  // The file holds only a PNG header that claims 60000 x 60000. The message reports the claimed
  // size, not a decoded one.
  write(claiming, testing_support::pngHeaderClaiming(60000, 60000));
  const fs::path bomb = folder / "scans.jpg";
  write(bomb, testing_support::progressiveScanBomb(4096, 4096, 9'700));
  struct Case {
    fs::path file;
    std::string problem;
  };
  const Case cases[] = {
      {truncated, "holds a 6000 x 4000 picture that cannot be decoded"},
      {claiming, "holds a 60000 x 60000 picture that cannot be decoded"},
      {bomb, "holds a 4096 x 4096 picture that cannot be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    ChildProcess run(program, {"--headless", "--camera", c.file.string(), "--out", (folder / "shots").string()},
                     environment());
    ASSERT_TRUE(run.started());
    // Exit code 2 marks the refused start, apart from the 0 of a good run. The run is given 20
    // seconds.
    EXPECT_EQ(run.waitForExit(20.0), 2);
    // The whole error output is compared, so an extra line or a changed prefix fails the case.
    EXPECT_EQ(run.allErrors(), "placefinder: the camera picture " + c.file.string() + " " + c.problem + "\n");
  }
}

// The device of a run, in this process, for what happens after the start
// check: which picture the camera shows, and when the file is read.
class CheckedPictureTest : public testing_support::ManualTimeTest {
 protected:
  // Clears the capture device's source before the base teardown, so the next test does not find a
  // source left over from this one.
  void TearDown() override {
    platform::CaptureDevice::setDeviceSource(nullptr);
    ManualTimeTest::TearDown();
  }

  // Writes a scenario file named with a count, such as scene-1.json, so repeated calls never
  // overwrite each other. An empty name gives a scenario without a camera entry; any other name is
  // written as the camera picture just as given.
  fs::path scenarioNaming(const std::string& picture) {
    const fs::path file = folder / ("scene-" + std::to_string(++scenarios) + ".json");
    std::ofstream(file) << (picture.empty() ? R"({"events": []})"
                                            : R"({"camera": {"picture": ")" + picture + R"("}, "events": []})");
    return file;
  }

  fs::path folder = testing_support::makeTestFolder("checked-picture");
  int scenarios = 0;
};

// Covers both a picture named on the command line and one named by the scenario. The camera must
// show the decoded picture even after its file is deleted, which proves the file was read before
// the camera ran.
TEST_F(CheckedPictureTest, TheCameraShowsThePictureDecodedAtTheStartAfterItsFileIsGone) {
  struct Case {
    const char* name;
    bool onCommandLine;  // else named by the scenario file
  };
  for (const Case c : {Case{"command-line.jpg", true}, Case{"scenario.jpg", false}}) {
    SCOPED_TRACE(c.name);
    const fs::path photo = folder / c.name;
    write(photo, testing_support::solidJpeg(64, 48, 0x2080C0));
    app::CommandLine commandLine;
    std::shared_ptr<const platform::VideoFrame> checked;
    fs::path scenario = scenarioNaming(c.name);
    // This case decodes the picture first, as the start check does, and passes the decoding in. It
    // swaps to a scenario with no camera picture, so only the command line names the picture.
    if (c.onCommandLine) {
      commandLine.camera = app::CommandLine::Camera::picture;
      commandLine.picture = photo;
      auto decoded = platform::loadCameraPicture(photo);
      ASSERT_TRUE(decoded) << decoded.error().description();
      checked = decoded.value();
      scenario = scenarioNaming("");
    }
    // In the scenario case, checked is null, so start must read the picture named in the scenario
    // itself.
    auto device = app::DeviceScenario::start(scenario, commandLine, checked, false);
    ASSERT_TRUE(device) << device.error().description();
    // Deleting the file before the session runs means that any frame shown next must come from
    // what start already read.
    fs::remove(photo);

    const auto devices = platform::CaptureDevice::devices();
    ASSERT_TRUE(devices && !devices->empty());
    auto input = platform::CaptureDeviceInput::create(devices->front());
    ASSERT_TRUE(input) << input.error().description();
    platform::CaptureSession session;
    session.addInput(input.value());
    session.startRunning();
    // Draining the loop lets the running session deliver its frame.
    loop().drain();
    const auto frame = session.latestFrame();
    ASSERT_NE(frame, nullptr);
    if (checked) {
      // The pointers are compared, not the pixels, so the session must hand out the very frame
      // object the check decoded.
      EXPECT_EQ(frame, checked);  // the very decoding of the check
    }
    EXPECT_EQ(frame->width(), 64);
    // This is the centre of the 64 x 48 picture. The tolerance of 8 out of 255 allows for JPEG
    // loss.
    const auto pixel = frame->pixel(32, 24);
    EXPECT_NEAR(platform::VideoFrame::red(pixel), 0x20, 8);
    EXPECT_NEAR(platform::VideoFrame::green(pixel), 0x80, 8);
    EXPECT_NEAR(platform::VideoFrame::blue(pixel), 0xC0, 8);
    session.stopRunning();
  }
}

// A scenario whose picture file is not a picture makes start fail. The message begins with the
// scenario's file name and gives the picture's full path.
TEST_F(CheckedPictureTest, AScenarioPictureThatCannotBeShownEndsTheStartWithItsLine) {
  write(folder / "notes.jpg", "hello");
  const fs::path scenario = scenarioNaming("notes.jpg");
  // The default command line and a null checked picture leave the camera choice to the scenario.
  auto refused = app::DeviceScenario::start(scenario, app::CommandLine{}, nullptr, false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().description(), scenario.filename().string() + ": the camera picture " +
                                               (folder / "notes.jpg").string() + " is no PNG or JPEG picture");

  // Another camera chosen on the command line: the scenario's picture is not read.
  app::CommandLine synthetic;
  synthetic.camera = app::CommandLine::Camera::synthetic;
  // With the synthetic camera chosen, the same scenario starts, since its bad picture is never
  // read.
  EXPECT_TRUE(app::DeviceScenario::start(scenario, synthetic, nullptr, false));
}

}  // namespace
