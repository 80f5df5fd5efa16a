// The annotation pipeline: distances and azimuths, the active set and the
// vertical levels.
#include <optional>

#include "ar/ARAnnotation.h"
#include "ar/ARAnnotationView.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "ar/ActiveAnnotations.h"
#include "ar/VerticalLevels.h"

namespace ar {

// Null annotations, annotations without a location and annotations with invalid coordinates are
// dropped, and the rest keep their order.
void ARViewController::setAnnotations(const AnnotationList& annotations) {
  AnnotationList kept;
  kept.reserve(annotations.size());
  for (const auto& annotation : annotations) {
    if (annotation && annotation->location() && annotation->location()->coordinate().isValid()) {
      kept.push_back(annotation);
    }
  }
  annotations_ = std::move(kept);
  reloadAnnotations();
}

void ARViewController::reloadAnnotations() {
  // With no user location, only the flag is set, and the flag is not cleared.
  if (!trackingManager_->userLocation()) {
    shouldReloadAnnotations_ = true;
    return;
  }
  if (isViewLoaded()) {
    shouldReloadAnnotations_ = false;
    reload(true, true, true);
  } else {
    shouldReloadAnnotations_ = true;
  }
}

void ARViewController::reload(bool updateDistances, bool updateLevels, bool rebuildViews) {
  // A full reload (true, true, true) sorts all annotations by distance. A reload without a rebuild
  // does not sort and updates only the active annotations.
  if (updateDistances) updateDistancesAndAzimuths(rebuildViews, !rebuildViews);
  if (rebuildViews) {
    // The active set and the initial levels change only when the views are rebuilt; otherwise the
    // current levels are the starting point.
    selectActiveAnnotations();
    assignInitialVerticalLevels();
  }
  if (updateLevels) resolveVerticalLevels();
  if (rebuildViews) rebuildAnnotationViews();
  positionAnnotationViews();
  // The views rebind their text only when the distances may have changed.
  if (updateDistances) {
    for (const auto& annotationView : annotationViews_) annotationView->bindUi();
  }
}

void ARViewController::updateDistancesAndAzimuths(bool sortByDistance, bool onlyActive) {
  const platform::LocationRef& user = trackingManager_->userLocation();
  if (!user) return;
  // When no annotation is active yet, all annotations are updated, even if only the active ones
  // were asked for.
  const AnnotationList& list = onlyActive && !activeAnnotations_.empty() ? activeAnnotations_ : annotations_;
  for (const auto& annotation : list) {
    const platform::LocationRef& location = annotation->location();
    if (!location) {
      annotation->setDistanceFromUser(0.0);
      annotation->setAzimuth(0.0);
      continue;
    }
    annotation->setDistanceFromUser(location->distanceFrom(*user));
    annotation->setAzimuth(trackingManager_->azimuthFromUserToLocation(*location));
  }
  // Stable: annotations at one distance keep their order, which the level
  // resolution's tie rule then follows.
  if (sortByDistance) ar::sortByDistance(annotations_);
}

void ARViewController::selectActiveAnnotations() {
  activeAnnotations_ = ar::selectActiveAnnotations(annotations_, maxVisibleAnnotations(), maxDistance());
}

void ARViewController::assignInitialVerticalLevels() {
  ar::assignInitialVerticalLevels(annotations_, activeAnnotations_, maxVerticalLevel(), maxDistance());
}

void ARViewController::resolveVerticalLevels() {
  std::optional<double> labelWidth;
  // Without a reference view, labelWidth stays empty, and minimumGapDegrees receives no width.
  if (auto reference = referenceAnnotationView()) labelWidth = reference->bounds().width();
  ar::resolveVerticalLevels(activeAnnotations_, maxVerticalLevel(), minimumGapDegrees(labelWidth));
}

}  // namespace ar
