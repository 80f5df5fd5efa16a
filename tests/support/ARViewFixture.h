#pragma once

// The AR view's test doubles and fixtures, shared by the AR view's and the
// camera's tests. Header only: a test that includes it links the ar library.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ar/ARAnnotation.h"
#include "ar/ARAnnotationView.h"
#include "ar/ARDataSource.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/LocationManager.h"
#include "platform/sensors/MotionManager.h"
#include "platform/sensors/ScriptedDevice.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace arview_test {

// A plain labelled annotation view that counts its hooks.
class LabelView : public ar::ARAnnotationView {
 public:
  using ar::ARAnnotationView::ARAnnotationView;
  void initialize() override {
    setBackgroundColor(platform::Color{62.0 / 255.0, 92.0 / 255.0, 111.0 / 255.0, 0.9});
    label = platform::View::make<platform::Label>(bounds());
    label->setTextColor(platform::Color::whiteColor());
    label->setFont(platform::Font::systemFont(13.0));
    addSubview(label);
  }
  void bindUi() override {
    ++bindCount;
    if (auto annotation = this->annotation()) {
      label->setText(annotation->title().value_or("") + " " +
                     std::to_string(std::lround(annotation->distanceFromUser())) + " m");
    }
  }

  std::shared_ptr<platform::Label> label;
  int bindCount = 0;
};

// Hands out LabelViews of a set size, none for the refused annotations, and
// remembers whom it was asked for.
class RecordingDataSource : public ar::ARDataSource {
 public:
  std::shared_ptr<ar::ARAnnotationView> arViewForAnnotation(
      ar::ARViewController&, const std::shared_ptr<ar::ARAnnotation>& annotation) override {
    asked.push_back(annotation);
    if (std::find(refused.begin(), refused.end(), annotation) != refused.end()) return nullptr;
    auto view = platform::View::make<LabelView>(platform::Rect{0.0, 0.0, labelWidth, labelHeight});
    made.push_back(view);
    return view;
  }
  ar::AnnotationList arShouldReloadWithLocation(ar::ARViewController&, const platform::LocationRef& location) override {
    reloadLocations.push_back(location);
    return replacement;
  }
  bool implements(Operation operation) const override {
    return operation == Operation::viewForAnnotation || answersReload;
  }

  double labelWidth = 140.0;
  double labelHeight = 40.0;
  bool answersReload = false;
  ar::AnnotationList replacement;
  ar::AnnotationList refused;
  ar::AnnotationList asked;
  std::vector<std::weak_ptr<LabelView>> made;  // not owned: the views go when the AR view drops them
  std::vector<platform::LocationRef> reloadLocations;
};

// The controller with its internal steps opened to the tests, and the
// reloads it ran recorded.
class ProbeController : public ar::ARViewController {
 public:
  struct ReloadCall {
    bool updateDistances;
    bool updateLevels;
    bool rebuildViews;
    bool operator==(const ReloadCall&) const = default;
  };

  using ar::ARViewController::addDebugUi;
  using ar::ARViewController::applyInterfaceOrientation;
  using ar::ARViewController::ARViewController;
  using ar::ARViewController::displayTimerTick;
  using ar::ARViewController::positionAnnotationViews;
  using ar::ARViewController::updateVisibleAnnotationViews;

  void reload(bool updateDistances, bool updateLevels, bool rebuildViews) override {
    reloads.push_back({updateDistances, updateLevels, rebuildViews});
    ar::ARViewController::reload(updateDistances, updateLevels, rebuildViews);
  }
  void publicReload(bool updateDistances, bool updateLevels, bool rebuildViews) {
    reload(updateDistances, updateLevels, rebuildViews);
  }

  std::vector<ReloadCall> reloads;
};

// An application with a window of `screenSize` (375 × 667 unless set) whose root screen presents the AR
// view, and a scripted device for the AR view's tracking manager.
class ARViewHostTest : public testing_support::ManualTimeTest {
 protected:
  static constexpr double kLatitudeScale = 1.33975031663;

  void SetUp() override {
    ManualTimeTest::SetUp();
    platform::Application::Configuration configuration;
    configuration.rootViewController = [] { return platform::Object::make<platform::ViewController>(); };
    configuration.screenSize = screenSize;
    platform::Application::shared().launch(nullptr, {}, configuration);
    root = platform::Application::shared().keyWindow()->rootViewController();
    device = std::make_shared<platform::Device>();
    script = std::make_unique<platform::ScriptedDevice>(device);
  }
  void TearDown() override {
    script.reset();
    platform::Application::shared().reset();
    root.reset();
    ManualTimeTest::TearDown();
  }

  // A tracking manager over the scripted device, reporting to `controller`.
  std::shared_ptr<ar::ARTrackingManager> trackFor(const std::shared_ptr<ar::ARViewController>& controller) {
    auto manager = ar::ARTrackingManager::create(std::make_shared<platform::LocationManager>(device),
                                                 std::make_shared<platform::MotionManager>(device));
    controller->setTrackingManager(manager);
    manager->setDelegate(controller);
    return manager;
  }

  // A point `arc` degrees from `from` whose bearing, by the AR view's
  // formula, is `azimuth` degrees.
  static platform::Coordinate towards(double azimuth, double arc = 0.005, platform::Coordinate from = {}) {
    const double radians = azimuth * M_PI / 180.0;
    return {from.latitude + arc * std::cos(radians) / kLatitudeScale, from.longitude + arc * std::sin(radians)};
  }
  static std::shared_ptr<ar::ARAnnotation> annotationAt(platform::Coordinate coordinate, std::string title = {}) {
    auto annotation = std::make_shared<ar::ARAnnotation>();
    annotation->setLocation(platform::Location::make(coordinate, 0.0, 5.0, 5.0, 0.0));
    if (!title.empty()) annotation->setTitle(title);
    return annotation;
  }
  // A fix played `at` seconds from now.
  void userFixAt(double at, platform::Coordinate coordinate = {}) {
    script->fix(at, platform::ScriptedFix{coordinate, 0.0, 5.0, 5.0, 0.0});
  }

  // Points, portrait; a test fixture may change it before SetUp.
  platform::Size screenSize{375.0, 667.0};
  std::shared_ptr<platform::ViewController> root;
  std::shared_ptr<platform::Device> device;
  std::unique_ptr<platform::ScriptedDevice> script;
};

// A probe controller with a recording data source, not yet presented.
class ARViewTest : public ARViewHostTest {
 protected:
  void SetUp() override {
    ARViewHostTest::SetUp();
    controller = platform::Object::make<ProbeController>();
    tracker = trackFor(controller);
    controller->setDataSource(dataSource);
  }
  void TearDown() override {
    controller.reset();
    tracker.reset();
    ARViewHostTest::TearDown();
  }

  void present() { root->present(controller, false); }
  void dismiss() { root->dismiss(false); }

  std::shared_ptr<ar::ARTrackingManager> tracker;
  std::shared_ptr<RecordingDataSource> dataSource = std::make_shared<RecordingDataSource>();
  std::shared_ptr<ProbeController> controller;
};

}  // namespace arview_test
