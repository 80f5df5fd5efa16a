// A headless picture of the AR view: the synthetic camera's picture fills the
// screen behind the labels, cropped by aspect fill.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ar/OverlayView.h"
#include "platform/capture/SyntheticCamera.h"
#include "platform/render/Snapshot.h"
#include "platform/sensors/DeviceControls.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "tests/capture/TestPictures.h"
#include "tests/support/ARViewFixture.h"
#include "tests/support/TestOutput.h"

namespace {

using platform::Color;
using platform::VideoFrame;

const platform::Coordinate kUser{51.5, -0.12};

// Solid white labels, so they are easy to find in the picture.
class WhiteLabels : public ar::ARDataSource {
 public:
  std::shared_ptr<ar::ARAnnotationView> arViewForAnnotation(ar::ARViewController&,
                                                            const std::shared_ptr<ar::ARAnnotation>&) override {
    auto view = platform::View::make<arview_test::LabelView>(platform::Rect{0.0, 0.0, 120.0, 40.0});
    view->setBackgroundColor(Color::whiteColor());
    return view;
  }
};

testing::AssertionResult near(const Color& got, int red, int green, int blue) {
  const auto off = [](double channel, int want) { return std::abs(channel * 255.0 - want) > 10.0; };
  if (off(got.red, red) || off(got.green, green) || off(got.blue, blue))
    return testing::AssertionFailure() << "colour " << got.red * 255 << ", " << got.green * 255 << ", "
                                       << got.blue * 255 << " is not near " << red << ", " << green << ", " << blue;
  return testing::AssertionSuccess();
}

class ARViewSnapshotTest : public arview_test::ARViewHostTest {
 protected:
  void TearDown() override {
    platform::CaptureDevice::setDeviceSource(nullptr);
    controller.reset();
    ARViewHostTest::TearDown();
  }

  std::shared_ptr<ar::ARViewController> controller;
  std::shared_ptr<WhiteLabels> dataSource = std::make_shared<WhiteLabels>();
};

TEST_F(ARViewSnapshotTest, TheCameraPictureFillsTheScreenBehindTheLabels) {
  // A 16:9 street picture: red left half, blue right half.
  const auto folder = capture_test::freshFolder("snapshot");
  capture_test::writePng(folder / "street.png",
                         capture_test::halves(64, 36, VideoFrame::rgb(200, 40, 40), VideoFrame::rgb(40, 40, 200)));
  platform::SyntheticCamera::Options camera;
  camera.picture = folder / "street.png";
  auto street = platform::SyntheticCamera::create(camera);
  platform::CaptureDevice::setDeviceSource(
      [street] { return std::optional(platform::CaptureDevice::DeviceList{street}); });

  controller = platform::Object::make<ar::ARViewController>();
  trackFor(controller);
  controller->setDataSource(dataSource);
  // Two places ahead, a little to either side of north.
  controller->setAnnotations(
      {annotationAt(towards(355.0, 0.003, kUser), "Cafe"), annotationAt(towards(6.0, 0.006, kUser), "Bank")});
  root->present(controller, false);
  script->fix(0.2, platform::ScriptedFix{kUser, 0.0, 5.0, 5.0, 0.0});
  advance(1.0);
  ASSERT_FALSE(controller->annotationViews().empty());

  const auto picture = platform::Snapshot::render(*controller->view(), 1.0);
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(platform::Snapshot::writePng(*picture, testing_support::testOutputFolder() / "ar-view-camera.png"));
  ASSERT_EQ(picture->pixelWidth(), 375);
  ASSERT_EQ(picture->pixelHeight(), 667);

  // Aspect fill: the picture's middle third spans the screen, the seam in the middle.
  EXPECT_TRUE(near(picture->pixelAt(10, 660), 200, 40, 40));
  EXPECT_TRUE(near(picture->pixelAt(150, 640), 200, 40, 40));
  EXPECT_TRUE(near(picture->pixelAt(225, 640), 40, 40, 200));
  EXPECT_TRUE(near(picture->pixelAt(365, 660), 40, 40, 200));

  // Every label on screen stands over the picture (a corner of it, away from its text).
  const auto view = controller->view();
  int labelsOnScreen = 0;
  for (const auto& label : controller->annotationViews()) {
    if (!label->superview()) continue;
    const auto frame = label->convertRectTo(label->bounds(), view.get());
    const platform::Point corner{frame.minX() + 2.0, frame.minY() + 2.0};
    if (!platform::Rect{0, 0, 375, 667}.contains(corner)) continue;
    ++labelsOnScreen;
    EXPECT_TRUE(near(picture->pixelAt(static_cast<int>(corner.x), static_cast<int>(corner.y)), 255, 255, 255));
  }
  EXPECT_GE(labelsOnScreen, 1);
  // So does the close button in the top right corner.
  ASSERT_NE(controller->closeButton(), nullptr);
  const auto button = controller->closeButton()->frame();
  EXPECT_FALSE(near(picture->pixelAt(static_cast<int>(button.midX()), static_cast<int>(button.midY())), 40, 40, 200));
}

// Where the generated scene's horizon and street stand on a snapshot, found
// by their colours: the sky and the buildings are bluer than they are red,
// the ground is not, and the street's markings are a pale yellow.
struct SceneMarks {
  int horizon = -1;           // first ground row down the probe column; -1: no ground at all
  double streetCentre = -1.0;  // mean column of the markings just below the horizon; -1: none
};

SceneMarks findScene(const platform::Image& picture, int probeColumn) {
  SceneMarks marks;
  const auto byte = [](double channel) { return static_cast<int>(channel * 255.0 + 0.5); };
  for (int y = 0; y < picture.pixelHeight() && marks.horizon < 0; ++y) {
    const Color c = picture.pixelAt(probeColumn, y);
    if (byte(c.blue) < byte(c.red) - 3) marks.horizon = y;
  }
  if (marks.horizon < 0) return marks;
  double sum = 0.0;
  int count = 0;
  for (int y = marks.horizon + 6; y < std::min(marks.horizon + 60, picture.pixelHeight()); ++y) {
    for (int x = 0; x < picture.pixelWidth(); ++x) {
      const Color c = picture.pixelAt(x, y);
      if (byte(c.red) > 215 && byte(c.green) > 210 && byte(c.blue) < byte(c.red) - 20) {
        sum += x;
        ++count;
      }
    }
  }
  if (count > 0) marks.streetCentre = sum / count;
  return marks;
}

// Turned each of the four ways, the generated scene stands where the labels
// expect it: the street runs away under the label of the place straight
// down it, the horizon keeps its distance from the labels as the device
// tilts, and sky stays above and ground below.
TEST_F(ARViewSnapshotTest, TheGeneratedSceneStandsUnderTheLabelsInEveryOrientation) {
  platform::SyntheticCamera::Options camera;
  camera.device = device;
  auto synthetic = platform::SyntheticCamera::create(camera);
  platform::CaptureDevice::setDeviceSource(
      [synthetic] { return std::optional(platform::CaptureDevice::DeviceList{synthetic}); });
  platform::DeviceControls controls(device);
  device->updateHeading(platform::Heading{0.0});
  controls.setTilt(0.0);

  controller = platform::Object::make<ar::ARViewController>();
  trackFor(controller);
  controller->setDataSource(dataSource);
  // A place straight down the street to the north.
  controller->setAnnotations({annotationAt(towards(0.0, 0.003, kUser), "Cafe")});
  root->present(controller, false);
  script->fix(0.2, platform::ScriptedFix{kUser, 0.0, 5.0, 5.0, 0.0});
  advance(1.0);

  struct Case {
    platform::InterfaceOrientation interface;
    const char* name;
  };
  const Case cases[] = {
      {platform::InterfaceOrientation::portrait, "portrait"},
      {platform::InterfaceOrientation::landscapeRight, "landscape-right"},
      {platform::InterfaceOrientation::portraitUpsideDown, "upside-down"},
      {platform::InterfaceOrientation::landscapeLeft, "landscape-left"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.interface != platform::Application::shared().statusBarOrientation()) {
      ASSERT_TRUE(platform::Application::shared().rotate(c.interface, false));
    }
    controls.setOrientation(static_cast<platform::DeviceOrientation>(c.interface));
    const auto view = controller->view();
    const double width = view->bounds().size.width;
    const double height = view->bounds().size.height;
    ASSERT_EQ(platform::isLandscape(c.interface), width > height);

    struct Seen {
      SceneMarks marks;
      platform::Rect label;
    };
    // Held upright towards north; tilted down 8 degrees; then turned 5 degrees right.
    const auto look = [&](double heading, double tilt, double scale) {
      device->updateHeading(platform::Heading{heading});
      controls.setTilt(tilt);
      advance(3.0);  // the AR view's pitch filter settles
      const auto picture = platform::Snapshot::render(*view, scale);
      Seen seen;
      const auto& labels = controller->annotationViews();
      if (labels.size() != 1u || !labels.front()->superview()) {
        ADD_FAILURE() << "the label is not on the screen";
        return seen;
      }
      seen.label = labels.front()->convertRectTo(labels.front()->bounds(), view.get());
      // Beside the label, clear of it and of the close button.
      seen.marks = findScene(*picture, static_cast<int>(seen.label.maxX() + 30.0));
      if (scale != 1.0) {
        EXPECT_FALSE(platform::Snapshot::writePng(
            *picture, testing_support::testOutputFolder() / ("ar-view-" + std::string(c.name) + ".png")));
      }
      return seen;
    };
    const Seen upright = look(0.0, 0.0, 1.0);
    const Seen down = look(0.0, -8.0, 1.0);
    const Seen turned = look(5.0, 0.0, 1.0);
    look(0.0, 0.0, 2.0);

    // Sky above and ground below, the horizon above the label's top.
    ASSERT_GE(upright.marks.horizon, 0) << "no ground on the screen";
    EXPECT_GT(upright.marks.horizon, height * 0.4);
    EXPECT_LT(upright.marks.horizon, upright.label.minY());
    // Looking down raises the horizon as far as it raises the label.
    ASSERT_GE(down.marks.horizon, 0);
    EXPECT_LT(down.marks.horizon - upright.marks.horizon, -100);
    EXPECT_NEAR(down.label.minY() - down.marks.horizon, upright.label.minY() - upright.marks.horizon, 4.0);
    // The street runs under the label, turned or not.
    EXPECT_NEAR(upright.marks.streetCentre, upright.label.midX(), 4.0);
    EXPECT_NEAR(turned.marks.streetCentre, turned.label.midX(), 4.0);
    EXPECT_LT(turned.label.midX(), width / 2.0 - 60.0);
  }
}

}  // namespace
