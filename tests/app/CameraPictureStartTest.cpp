// The camera picture named on the command line: what the start accepts, the
// camera shows; what the camera could not show ends the start.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PictureBombs.h"

namespace {

namespace fs = std::filesystem;
using program_test::ProgramTest;
using testing_support::ChildProcess;

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(ProgramTest, APhonePhotoAsTheCameraShowsBehindTheLabels) {
  // 24 MP, as phones take them, in one colour that the AR view shows where no label is.
  const fs::path photo = folder / "phone.jpg";
  write(photo, testing_support::solidJpeg(6000, 4000, 0x2080C0));
  const fs::path tour = folder / "tour.json";
  std::ofstream(tour) << R"({"steps": [{"wait": 1}, {"tap": {"text": "Cafe"}}, {"wait": 3},
    {"tap": {"identifier": "btnArview"}}, {"wait": 2}, {"snapshot": "ar"}]})";
  ChildProcess run(program, {"--headless", "--camera", photo.string(), "--tour", tour.string(), "--out",
                             (folder / "shots").string(), "--scale", "1"},
                   environment());
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.waitForExit(60.0), 0) << run.allErrors();
  EXPECT_EQ(run.allOutput().find("Cannot create capture session"), std::string::npos);
  const auto shot = platform::Image::fromFile(folder / "shots" / "ar.png");
  ASSERT_TRUE(shot);
  const auto corner = shot->pixelAt(4, shot->pixelHeight() - 4);  // below and beside the labels
  EXPECT_NEAR(corner.red, 0x20 / 255.0, 0.03);
  EXPECT_NEAR(corner.green, 0x80 / 255.0, 0.03);
  EXPECT_NEAR(corner.blue, 0xC0 / 255.0, 0.03);
}

TEST_F(ProgramTest, ACameraPictureThatCannotBeShownEndsTheStartWithOneLine) {
  const std::string photo = testing_support::encodeJpeg(6000, 4000, [](int y, unsigned char* row) {
    for (int x = 0; x < 6000 * 3; ++x) row[x] = static_cast<unsigned char>((x ^ y) & 0xFF);
  });
  const fs::path truncated = folder / "truncated.jpg";
  write(truncated, photo.substr(0, photo.size() / 2));
  const fs::path claiming = folder / "claiming.png";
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
    EXPECT_EQ(run.waitForExit(20.0), 2);
    EXPECT_EQ(run.allErrors(), "placefinder: the camera picture " + c.file.string() + " " + c.problem + "\n");
  }
}

}  // namespace
