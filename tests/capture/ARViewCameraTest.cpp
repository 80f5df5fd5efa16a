// The AR view's camera: which device feeds it, how each failure ends, the
// preview layer's place beneath the overlay, and the preview's orientation.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ar/OverlayView.h"
#include "platform/capture/CaptureError.h"
#include "platform/capture/CaptureSession.h"
#include "platform/capture/CaptureVideoPreviewLayer.h"
#include "platform/capture/SyntheticCamera.h"
#include "platform/capture/V4l2Camera.h"
#include "platform/core/Console.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "tests/capture/FakeCamera.h"
#include "tests/capture/TestPictures.h"
#include "tests/support/ARViewFixture.h"

namespace {

using capture_test::FakeCamera;
using platform::CaptureDevice;
using platform::CaptureDevicePosition;
using platform::CaptureVideoPreviewLayer;

// The one console line loadCamera prints when it gets no session. Tests compare the whole list of
// lines captured, so a second line or a reworded one fails them.
constexpr const char* kFailureLine =
    "Veltarama: Cannot create capture session, use createCaptureSession method to check if device is capable for "
    "augmented reality.";

// What a failing createCaptureSession must report. expectCameraError also requires the domain
// "Veltarama" and a userInfo holding only the "description" key.
struct ExpectedError {
  int code;
  const char* description;
};

class ARViewCameraTest : public arview_test::ARViewTest {
 protected:
  // Clears the device source before the base teardown, so a list offered in one test cannot reach
  // the next.
  void TearDown() override {
    CaptureDevice::setDeviceSource(nullptr);
    ARViewTest::TearDown();
  }

  // The lambda holds its own copy of the list and hands it out on each call. Null entries are
  // allowed, and one case depends on that.
  static void offer(const CaptureDevice::DeviceList& devices) {
    CaptureDevice::setDeviceSource([devices] { return std::optional(devices); });
  }
  static std::shared_ptr<FakeCamera> camera(const std::string& id,
                                            CaptureDevicePosition position = CaptureDevicePosition::back) {
    return std::make_shared<FakeCamera>(id, position);
  }
  // The preview layers in the controller's view's layer, bottom first.
  std::vector<std::shared_ptr<CaptureVideoPreviewLayer>> cameraLayers() {
    std::vector<std::shared_ptr<CaptureVideoPreviewLayer>> found;
    for (const auto& layer : controller->view()->layer()->sublayers())
      if (auto preview = std::dynamic_pointer_cast<CaptureVideoPreviewLayer>(layer)) found.push_back(preview);
    return found;
  }
  static void expectCameraError(const std::optional<platform::Error>& error, ExpectedError expected) {
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "Veltarama");
    EXPECT_EQ(error->code, expected.code);
    EXPECT_EQ(error->userInfo, (std::map<std::string, std::string>{{"description", expected.description}}));
  }
  // Runs loadCamera() and returns the console lines it printed.
  std::vector<std::string> loadCameraLines() {
    // The capture gathers lines only while it exists, so the result holds what loadCamera printed
    // and nothing from earlier steps.
    platform::ConsoleCapture console;
    controller->loadCamera();
    return console.lines();
  }
};

TEST_F(ARViewCameraTest, WithoutABackCameraThereIsNoSessionAndOneConsoleLine) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  // Three ways to have no back camera: no source at all, an empty list, and a list whose only
  // entries are a front camera, a null and an unplaced camera. Each must give code 10000.
  const Case cases[] = {
      {"no device list", [] { CaptureDevice::setDeviceSource(nullptr); }},
      {"an empty list", [] { offer({}); }},
      {"front, unplaced and missing entries",
       [] {
         offer({camera("front", CaptureDevicePosition::front), nullptr,
                camera("usb", CaptureDevicePosition::unspecified)});
       }},
  };
  // Taken once before the loop: no failed load may replace the controller's session, so it must
  // stay the same through every case.
  const auto emptySession = controller->cameraSession();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case installs its own source before calling, so the cases do not lean on each other's
    // state.
    c.setUp();
    const auto result = controller->createCaptureSession();
    EXPECT_EQ(result.session, nullptr);
    expectCameraError(result.error, {10000, "Back video device not found."});
    EXPECT_EQ(loadCameraLines(), std::vector<std::string>{kFailureLine});
    EXPECT_EQ(controller->cameraLayer(), nullptr);
    EXPECT_TRUE(cameraLayers().empty());
    EXPECT_EQ(controller->cameraSession(), emptySession);
  }
}

TEST_F(ARViewCameraTest, TheFirstBackCameraInListOrderFeedsANewSessionThatIsNotStarted) {
  auto second = camera("second back");
  offer({camera("front", CaptureDevicePosition::front), camera("first back"), second});
  const auto result = controller->createCaptureSession();
  EXPECT_FALSE(result.error);
  ASSERT_NE(result.session, nullptr);
  ASSERT_EQ(result.session->inputs().size(), 1u);
  EXPECT_EQ(result.session->inputs().front()->device()->uniqueId(), "first back");
  EXPECT_FALSE(result.session->isRunning());
  // The later back camera was never opened, so the search stops at the first match in list order.
  EXPECT_EQ(second->opens, 0);
  // It touches no field of the controller.
  EXPECT_NE(controller->cameraSession(), result.session);
  EXPECT_EQ(controller->cameraLayer(), nullptr);
}

TEST_F(ARViewCameraTest, ACameraThatCannotBeOpenedGives10001WithoutThePlatformsReason) {
  auto broken = camera("busy");
  // The platform's reason is given here so the test can show that it does not reach userInfo,
  // which must hold only the fixed description.
  broken->openError =
      platform::CaptureError::make(platform::CaptureError::Code::openFailed, "/dev/video0: Device or resource busy");
  offer({broken});
  const auto result = controller->createCaptureSession();
  EXPECT_EQ(result.session, nullptr);
  expectCameraError(result.error, {10001, "Error creating capture device input."});
  EXPECT_EQ(loadCameraLines(), std::vector<std::string>{kFailureLine});
  EXPECT_EQ(controller->cameraLayer(), nullptr);
}

TEST_F(ARViewCameraTest, ARefusingSessionGives10002AndLoadCameraKeepsTheSessionItHad) {
  auto back = camera("back");
  offer({back});
  // A first, successful load gives a session and a layer to compare with after the failure.
  ASSERT_TRUE(loadCameraLines().empty());
  const auto loaded = controller->cameraSession();
  ASSERT_NE(controller->cameraLayer(), nullptr);

  // Unplugged between opening and joining the session.
  back->connected = false;
  const auto result = controller->createCaptureSession();
  ASSERT_NE(result.session, nullptr);
  EXPECT_TRUE(result.session->inputs().empty());
  expectCameraError(result.error, {10002, "Error adding video input."});

  EXPECT_EQ(loadCameraLines(), std::vector<std::string>{kFailureLine});
  // After the failure the controller keeps its earlier session but drops its layer. No preview
  // layer is left in the view.
  EXPECT_EQ(controller->cameraSession(), loaded);
  EXPECT_EQ(controller->cameraLayer(), nullptr);
  EXPECT_TRUE(cameraLayers().empty());
}

TEST_F(ARViewCameraTest, TwoLoadsLeaveOneAspectFillLayerBeneathTheOverlayAndTheCloseButton) {
  offer({camera("back")});
  present();  // the appearance loads the camera, the layout adds the close button
  ASSERT_NE(controller->cameraLayer(), nullptr);
  auto first = controller->cameraLayer();
  // A weak reference, so the test itself does not keep the first session alive.
  const std::weak_ptr<platform::CaptureSession> firstSession = controller->cameraSession();

  EXPECT_TRUE(loadCameraLines().empty());
  const auto layers = cameraLayers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers.front(), controller->cameraLayer());
  EXPECT_NE(layers.front(), first);
  EXPECT_EQ(first->superlayer(), nullptr);
  // The second session replaced the first, which goes with its layer.
  EXPECT_EQ(controller->cameraLayer()->session(), controller->cameraSession());
  // Once the test lets go of the old layer, the first session must expire, which shows that
  // nothing else still holds it.
  first.reset();
  EXPECT_TRUE(firstSession.expired());
  EXPECT_EQ(controller->cameraLayer()->videoGravity(), platform::VideoGravity::resizeAspectFill);

  // Sublayers of a view's layer lie beneath all of its subviews, and the
  // camera layer is the first of them.
  const auto view = controller->view();
  EXPECT_EQ(view->layer()->sublayers().front(), controller->cameraLayer());
  const auto& subviews = view->subviews();
  EXPECT_NE(std::find(subviews.begin(), subviews.end(), controller->overlayView()), subviews.end());
  ASSERT_NE(controller->closeButton(), nullptr);
  EXPECT_NE(std::find(subviews.begin(), subviews.end(), controller->closeButton()), subviews.end());
}

TEST_F(ARViewCameraTest, OnScreenThePreviewCoversTheViewAndShowsTheCameraUntilTheViewGoes) {
  offer({platform::SyntheticCamera::create()});
  present();
  ASSERT_NE(controller->cameraLayer(), nullptr);
  EXPECT_EQ(controller->cameraLayer()->frame(), controller->view()->bounds());
  EXPECT_TRUE(controller->cameraSession()->isRunning());
  // Half a second of manual time lets the running session deliver a frame.
  advance(0.5);
  ASSERT_NE(controller->cameraSession()->latestFrame(), nullptr);

  dismiss();
  advance(0.5);
  // Dismissing stops the session once time passes. The layer stays attached and is reused when the
  // view is shown again.
  EXPECT_FALSE(controller->cameraSession()->isRunning());
  // Coming back reuses the attached layer and starts the same session again.
  const auto layer = controller->cameraLayer();
  present();
  EXPECT_EQ(controller->cameraLayer(), layer);
  EXPECT_TRUE(controller->cameraSession()->isRunning());
}

TEST_F(ARViewCameraTest, OrientationReachesOnlyAConnectionThatSupportsIt) {
  struct Case {
    bool supported;
    platform::InterfaceOrientation applied;
    platform::VideoOrientation expected;
  };
  const Case cases[] = {
      {true, platform::InterfaceOrientation::landscapeLeft, platform::VideoOrientation::landscapeLeft},
      {true, platform::InterfaceOrientation::landscapeRight, platform::VideoOrientation::landscapeRight},
      {true, platform::InterfaceOrientation::portraitUpsideDown, platform::VideoOrientation::portraitUpsideDown},
      {true, static_cast<platform::InterfaceOrientation>(7), static_cast<platform::VideoOrientation>(7)},
      {false, platform::InterfaceOrientation::landscapeLeft, platform::VideoOrientation::portrait},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.applied));
    auto back = camera("back");
    back->orientationSupported = c.supported;
    offer({back});
    // Each case loads again with a fresh camera, which replaces the previous session and layer.
    controller->loadCamera();
    ASSERT_NE(controller->cameraLayer(), nullptr);
    controller->applyInterfaceOrientation(c.applied);
    EXPECT_EQ(controller->cameraLayer()->connection()->videoOrientation(), c.expected);
  }
}

TEST_F(ARViewCameraTest, AMachineWithoutCamerasShowsTheARViewWithoutAPicture) {
  const auto folder = capture_test::freshFolder("no-cameras");
  // An empty new folder makes the real device listing return no cameras, so presenting takes the
  // 10000 path and prints one failure line.
  CaptureDevice::setDeviceSource([folder] { return std::optional(platform::V4l2Camera::devicesIn(folder)); });
  platform::ConsoleCapture console;
  present();
  EXPECT_EQ(console.lines(), std::vector<std::string>{kFailureLine});
  EXPECT_EQ(controller->cameraLayer(), nullptr);
  EXPECT_NE(controller->overlayView()->superview(), nullptr);
  EXPECT_NE(controller->displayTimer(), nullptr);

  // Without a picture the overlay still follows the heading, and leaving
  // stops the rest without a second failure line.
  script->heading(0.5, 90.0);
  advance(1.0);
  EXPECT_EQ(controller->currentHeading(), 90.0);
  // The expected x works out to 187.5 − 1260 = −1072.5. The overlay keeps moving with the heading
  // even though there is no camera picture.
  EXPECT_EQ(controller->overlayView()->frame().x(), 375.0 / 2 - 90.0 * 14.0) << "heading 90 in the middle";
  dismiss();
  advance(1.0);
  EXPECT_FALSE(tracker->tracking());
  EXPECT_EQ(controller->displayTimer(), nullptr);
  EXPECT_FALSE(controller->cameraSession()->isRunning());
  // Still one line after dismissing, so tearing down without a camera prints nothing more.
  EXPECT_EQ(console.lines().size(), 1u);
}

}  // namespace
