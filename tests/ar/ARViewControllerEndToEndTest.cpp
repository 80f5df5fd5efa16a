// The AR view end to end, headless: the app's settings, five places around a
// scripted user, the device turned in steps; the labels join and leave the
// overlay as the heading passes them, stand in their directions, and show in
// a snapshot of the screen.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ar/AnnotationPlacement.h"
#include "ar/OverlayView.h"
#include "platform/render/Snapshot.h"
#include "tests/support/ARViewFixture.h"
#include "tests/support/TestOutput.h"

namespace {

using arview_test::LabelView;
using arview_test::RecordingDataSource;

const platform::Coordinate kUser{51.5, -0.12};

struct Place {
  const char* title;
  double azimuth;  // degrees, by the AR view's bearing formula
  double arc;      // degrees of arc from the user
};

// Five places; the first two lie either side of north.
constexpr Place kPlaces[] = {
    {"North cafe", 350.0, 0.004},    {"Corner bank", 15.0, 0.002},  {"South school", 144.0, 0.006},
    {"West pharmacy", 216.0, 0.003}, {"Far station", 288.0, 0.008},
};

class EndToEndTest : public arview_test::ARViewHostTest {
 protected:
  void SetUp() override {
    ARViewHostTest::SetUp();
    // As the map screen hands its places over.
    controller = platform::Object::make<ar::ARViewController>();
    trackFor(controller);
    controller->setDataSource(dataSource);
    controller->setMaxDistance(0);
    controller->setMaxVisibleAnnotations(30);
    controller->setMaxVerticalLevel(5);
    controller->setHeadingSmoothingFactor(0.05);
    controller->trackingManager()->setUserDistanceFilter(25);
    controller->trackingManager()->setReloadDistanceFilter(75);
    ar::AnnotationList places;
    for (const auto& place : kPlaces)
      places.push_back(annotationAt(towards(place.azimuth, place.arc, kUser), place.title));
    controller->setAnnotations(places);
    controller->setDebugEnabled(false);
    root->present(controller, false);
  }
  void TearDown() override {
    controller.reset();
    ARViewHostTest::TearDown();
  }

  // Titles of the labels on the overlay.
  std::set<std::string> shown() const {
    std::set<std::string> titles;
    for (const auto& view : controller->overlayView()->subviews()) {
      if (auto annotation = static_cast<ar::ARAnnotationView&>(*view).annotation()) {
        titles.insert(annotation->title().value_or(""));
      }
    }
    return titles;
  }

  std::shared_ptr<RecordingDataSource> dataSource = std::make_shared<RecordingDataSource>();
  std::shared_ptr<ar::ARViewController> controller;
};

TEST_F(EndToEndTest, LabelsJoinAndLeaveAsTheHeadingTurns) {
  script->fix(0.5, platform::ScriptedFix{kUser, 12.0, 5.0, 5.0, 0.0});
  // The device turns 30 degrees every 3 s, once round.
  const struct {
    double heading;
    std::set<std::string> titles;
  } steps[] = {
      {0, {"North cafe", "Corner bank"}},
      {30, {"Corner bank"}},
      {60, {}},
      {90, {}},
      {120, {"South school"}},
      {150, {"South school"}},
      {180, {}},
      {210, {"West pharmacy"}},
      {240, {"West pharmacy"}},
      {270, {"Far station"}},
      {300, {"Far station"}},
      {330, {"North cafe"}},
      {0, {"North cafe", "Corner bank"}},
  };
  double at = 1.0;
  for (const auto& step : steps) {
    script->heading(at, step.heading);
    at += 3.0;
  }
  advance(1.0);
  ASSERT_EQ(controller->annotationViews().size(), 5u) << "one label per place after the first fix";
  EXPECT_EQ(dataSource->asked.size(), 6u) << "one extra, measured and dropped";

  for (const auto& step : steps) {
    advance(2.9);  // the smoothing settles before the next turn

    EXPECT_NEAR(std::fabs(ar::azimuthDifference(controller->currentHeading(), step.heading)), 0.0, 0.01);
    EXPECT_EQ(shown(), step.titles) << "heading " << step.heading;
    // Each shown label stands in its direction: its centre lies 14 points
    // per degree of its bearing from the heading off the screen's middle.
    for (const auto& view : controller->overlayView()->subviews()) {
      const auto annotation = static_cast<ar::ARAnnotationView&>(*view).annotation();
      const platform::Rect onScreen = view->convertRectTo(view->bounds(), controller->view().get());
      const double offset = ar::azimuthDifference(annotation->azimuth(), controller->currentHeading()) * 14.0;
      EXPECT_NEAR(onScreen.midX(), 375.0 / 2 + offset, 1e-6) << annotation->title().value_or("");
    }
    advance(0.1);
  }

  // Back at north, with two labels on screen: a picture of the screen.
  const auto window = platform::Application::shared().keyWindow();
  const auto image = platform::Snapshot::render(*window, 2.0);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(shown().size(), 2u);
  for (const auto& view : controller->overlayView()->subviews()) {
    // Along the top of the label's part on screen: its panel, not its text.
    const platform::Rect onScreen = view->convertRectTo(view->bounds(), nullptr);
    const double x = (std::max(onScreen.minX(), 0.0) + std::min(onScreen.maxX(), 375.0)) * 0.5;
    const platform::Color panel =
        image->pixelAt(static_cast<int>(x * 2.0), static_cast<int>((onScreen.y() + 3.0) * 2.0));
    // The panel colour at alpha 0.9 over the black of a screen without camera picture.
    EXPECT_NEAR(panel.red, 0.9 * 62.0 / 255.0, 0.02);
    EXPECT_NEAR(panel.green, 0.9 * 92.0 / 255.0, 0.02);
    EXPECT_NEAR(panel.blue, 0.9 * 111.0 / 255.0, 0.02);
  }
  const auto path = testing_support::testOutputFolder() / "ar-view-labels.png";
  ASSERT_FALSE(platform::Snapshot::writePng(*image, path));
  const auto written = platform::Image::fromFile(path);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->size(), (platform::Size{2 * 375.0, 2 * 667.0}));  // the window at scale 2
}

}  // namespace
