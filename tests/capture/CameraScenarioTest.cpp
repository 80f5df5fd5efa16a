/*
 * Checks how a scenario's JSON picks the camera. parse reads an optional "camera" entry, which is
 * either a kind name or an object with a picture path, and falls back to the host's default kind
 * when the entry is absent. load reads the same text from a file and resolves pictures against
 * that file's folder. install makes the chosen kind what CaptureDevice::devices() reports.
 */
#include <gtest/gtest.h>

#include "platform/capture/CameraScenario.h"
#include "platform/capture/CaptureDevice.h"
#include "tests/capture/TestPictures.h"

namespace {

using platform::CameraScenario;
using Kind = platform::CameraScenario::Kind;

// Each case passes v4l2 as the default, so the first two rows show that text without a camera
// entry keeps it. A picture object implies synthetic; a relative name is joined to "/scenarios",
// and an absolute path is kept as written.
TEST(CameraScenario, ReadsTheCameraEntryOrKeepsTheHostsDefault) {
  struct Case {
    const char* json;
    Kind kind;
    const char* picture;  // null: none
  };
  const Case cases[] = {
      {R"({})", Kind::v4l2, nullptr},
      {R"({"events": []})", Kind::v4l2, nullptr},
      {R"({"camera": "synthetic"})", Kind::synthetic, nullptr},
      {R"({"camera": "v4l2"})", Kind::v4l2, nullptr},
      {R"({"camera": "none"})", Kind::none, nullptr},
      {R"({"camera": {"picture": "street.jpg"}})", Kind::synthetic, "/scenarios/street.jpg"},
      {R"({"camera": {"picture": "/photos/a.png"}})", Kind::synthetic, "/photos/a.png"},
  };
  for (const auto& c : cases) {
    auto scenario = CameraScenario::parse(c.json, "/scenarios", Kind::v4l2);
    ASSERT_TRUE(scenario) << c.json;
    EXPECT_EQ(scenario.value().kind, c.kind) << c.json;
    EXPECT_EQ(scenario.value().picture, c.picture ? std::optional<std::filesystem::path>(c.picture) : std::nullopt)
        << c.json;
  }
}

// Synthetic is the default here, so a failure cannot be mistaken for falling back. Each input must
// be refused with the scenario error domain and a non-empty message, including an empty picture
// name and a camera object that lacks one.
TEST(CameraScenario, NamesWhatIsWrong) {
  for (const char* json : {R"([])", R"(not json)", R"({"camera": "webcam"})", R"({"camera": 3})",
                           R"({"camera": {"picture": ""}})", R"({"camera": {"picture": 7}})", R"({"camera": {}})"}) {
    auto scenario = CameraScenario::parse(json, "/scenarios", Kind::synthetic);
    ASSERT_FALSE(scenario) << json;
    EXPECT_EQ(scenario.error().domain, CameraScenario::kErrorDomain) << json;
    EXPECT_FALSE(scenario.error().description().empty());
  }
}

// load takes the folder of demo.json as the base, so "street.png" becomes a sibling of it; a
// missing file fails with a message naming that file.
TEST(CameraScenario, LoadsAFileAndTakesPicturesFromItsFolder) {
  const auto folder = capture_test::freshFolder("scenario");
  const std::string text = R"({"camera": {"picture": "street.png"}, "events": []})";
  capture_test::writeFile(folder / "demo.json", std::vector<std::uint8_t>(text.begin(), text.end()));
  auto scenario = CameraScenario::load(folder / "demo.json", Kind::none);
  ASSERT_TRUE(scenario) << scenario.error().description();
  EXPECT_EQ(scenario.value().picture, folder / "street.png");

  auto missing = CameraScenario::load(folder / "absent.json", Kind::none);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().description().find("absent.json"), std::string::npos);
}

// For none, devices() is falsy; synthetic gives exactly one back-facing camera; v4l2 only has to
// yield a list, whatever its length.
TEST(CameraScenario, InstallsTheDeviceListThatAskingCodeSees) {
  CameraScenario{Kind::none, std::nullopt}.install();
  EXPECT_FALSE(platform::CaptureDevice::devices());

  CameraScenario{Kind::synthetic, std::nullopt}.install();
  auto devices = platform::CaptureDevice::devices();
  ASSERT_TRUE(devices);
  ASSERT_EQ(devices->size(), 1u);
  EXPECT_EQ(devices->front()->position(), platform::CaptureDevicePosition::back);

  // Real cameras: a list, whatever this machine has.
  CameraScenario{Kind::v4l2, std::nullopt}.install();
  EXPECT_TRUE(platform::CaptureDevice::devices());

  // Passing null clears the source that install set, so the camera list chosen here does not reach
  // later tests.
  platform::CaptureDevice::setDeviceSource(nullptr);
}

}  // namespace
