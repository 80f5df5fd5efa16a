#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/geo/Location.h"

namespace ar {

class ARAnnotationView;

// One point of interest of the AR view. Shared by reference: the app's list,
// the AR view's lists and the debug map all point at the same object. The app
// sets `location`; the AR view computes and writes the numbers and attaches
// the view. The annotation owns its view; the view points back weakly.
class ARAnnotation {
 public:
  ARAnnotation() = default;
  virtual ~ARAnnotation();
  ARAnnotation(const ARAnnotation&) = delete;
  ARAnnotation& operator=(const ARAnnotation&) = delete;

  // Display title; absent unless set. Stored as a copy of the given text.
  virtual const std::optional<std::string>& title() const { return title_; }
  virtual void setTitle(std::optional<std::string> title) { title_ = std::move(title); }

  // Where the point of interest is; null when absent.
  virtual const platform::LocationRef& location() const { return location_; }
  virtual void setLocation(platform::LocationRef location) { location_ = std::move(location); }

  // The view that shows this annotation (owned); null when absent.
  virtual const std::shared_ptr<ARAnnotationView>& annotationView() const { return annotationView_; }
  virtual void setAnnotationView(std::shared_ptr<ARAnnotationView> view) { annotationView_ = std::move(view); }

  // Metres from the user location.
  virtual double distanceFromUser() const { return distanceFromUser_; }
  virtual void setDistanceFromUser(double metres) { distanceFromUser_ = metres; }

  // Degrees from the user to the point, 0 … 360, 0 north, 90 east.
  virtual double azimuth() const { return azimuth_; }
  virtual void setAzimuth(double degrees) { azimuth_ = degrees; }

  // Stacking level of the view, 0 lowest (nearest).
  virtual std::int64_t verticalLevel() const { return verticalLevel_; }
  virtual void setVerticalLevel(std::int64_t level) { verticalLevel_ = level; }

  // Selected for placement at the last full reload.
  virtual bool active() const { return active_; }
  virtual void setActive(bool active) { active_ = active; }

 private:
  std::optional<std::string> title_;
  platform::LocationRef location_;
  std::shared_ptr<ARAnnotationView> annotationView_;
  double distanceFromUser_ = 0.0;
  double azimuth_ = 0.0;
  std::int64_t verticalLevel_ = 0;
  bool active_ = false;
};

}  // namespace ar
