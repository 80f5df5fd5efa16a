// The debug interface: a text line along the bottom, a "map" button, and the
// debug location picked on the debug map.
#include <any>

#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "ar/DebugLocationNotification.h"
#include "ar/DebugMapViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Autoresizing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ar {

namespace {

constexpr double kDebugMarkerLife = 1.5;  // seconds

}  // namespace

void ARViewController::addDebugUi() {
  if (debugLabel_) debugLabel_->removeFromSuperview();
  if (debugMapButton_) debugMapButton_->removeFromSuperview();
  const platform::Rect bounds = view()->bounds();

  auto label =
      platform::View::make<platform::Label>(platform::Rect{5.0, bounds.height() - 50.0, bounds.width() - 10.0, 45.0});
  label->setBackgroundColor(platform::Color::whiteColor());
  label->setTextColor(platform::Color::blackColor());
  label->setFont(platform::Font::boldSystemFont(10.0));
  label->setTextAlignment(platform::TextAlignment::left);
  label->setNumberOfLines(0);
  label->setAutoresizingMask(platform::Autoresizing::flexibleWidth | platform::Autoresizing::flexibleTopMargin |
                             platform::Autoresizing::flexibleLeftMargin | platform::Autoresizing::flexibleRightMargin);
  view()->addSubview(label);
  debugLabel_ = label;

  auto button =
      platform::View::make<platform::Button>(platform::ButtonType::custom, platform::Rect{5.0, 5.0, 40.0, 40.0});
  button->addTarget(sharedAs<ARViewController>(), &ARViewController::debugButtonTap,
                    platform::ControlEvent::touchUpInside);
  button->setTitle("map", platform::ControlState::normal);
  button->setBackgroundColor(platform::Color{1.0, 1.0, 1.0, 0.5});
  button->setTitleColor(platform::Color::blackColor(), platform::ControlState::normal);
  view()->addSubview(button);
  debugMapButton_ = button;
}

// The pins go in after the presentation has loaded the debug map's view, so
// they are added once, at once.
void ARViewController::debugButtonTap() {
  auto debugMap = platform::Object::make<DebugMapViewController>(DebugMapViewController::kViewFileName);
  present(debugMap, true);
  debugMap->addAnnotations(annotations_);
}

void ARViewController::locationNotification(const platform::Notification& notification) {
  const auto entry = notification.userInfo.find(kNotificationLocationKey);
  if (entry == notification.userInfo.end()) return;
  const auto* location = std::any_cast<platform::LocationRef>(&entry->second);
  if (!location || !*location) return;
  trackingManager_->setDebugLocation(*location);
  trackingManager_->setUserLocation(*location);
  reloadAnnotations();
  dismiss(true);
}

// The pending removal owns the marker, so it goes also when the controller
// is gone by then.
void ARViewController::showDebugMarker(const platform::Color& color) {
  const platform::Rect bounds = view()->bounds();
  auto marker = platform::View::make<platform::View>(platform::Rect{bounds.width() - 80.0, 10.0, 30.0, 30.0});
  marker->setBackgroundColor(color);
  view()->addSubview(marker);
  platform::RunLoop::main().postAfter(kDebugMarkerLife, [marker] { marker->removeFromSuperview(); });
}

}  // namespace ar
