// A headless picture of the AR view: the synthetic camera's picture fills the
// screen behind the labels, cropped by aspect fill.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ar/OverlayView.h"
#include "platform/capture/SyntheticCamera.h"
#include "platform/render/Snapshot.h"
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

}  // namespace
