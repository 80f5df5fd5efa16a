// View placement: the view list of the active annotations, their frames on
// the overlay and which of them are on it.
#include "ar/ARAnnotation.h"
#include "ar/ARAnnotationView.h"
#include "ar/ARDataSource.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "ar/AnnotationPlacement.h"
#include "ar/OverlayView.h"

namespace ar {

void ARViewController::rebuildAnnotationViews() {
  for (const auto& annotationView : annotationViews_) annotationView->removeFromSuperview();
  for (const auto& annotation : annotations_) {
    if (!annotation->active()) annotation->setAnnotationView(nullptr);
  }
  AnnotationViewList views;
  views.reserve(activeAnnotations_.size());
  for (const auto& annotation : activeAnnotations_) {
    const platform::LocationRef& location = annotation->location();
    if (!location || !location->coordinate().isValid()) continue;
    std::shared_ptr<ARAnnotationView> annotationView = annotation->annotationView();
    if (!annotationView) {
      const auto source = dataSource();
      if (!source) continue;
      annotationView = source->arViewForAnnotation(*this, annotation);
      if (!annotationView) continue;  // a data source that breaks its promise of a view
    }
    annotation->setAnnotationView(annotationView);
    annotationView->setAnnotation(annotation);
    views.push_back(std::move(annotationView));
  }
  // Off the overlay until the next visibility pass puts the visible ones on.
  annotationViews_ = std::move(views);
}

std::shared_ptr<ARAnnotationView> ARViewController::referenceAnnotationView() {
  if (!annotationViews_.empty()) return annotationViews_.front();
  if (activeAnnotations_.empty()) return nullptr;
  const auto source = dataSource();
  if (!source) return nullptr;
  return source->arViewForAnnotation(*this, activeAnnotations_.front());
}

void ARViewController::positionAnnotationViews() {
  if (annotationViews_.empty()) return;
  // The raw compass heading decides the seam, not the smoothed one.
  const double heading = trackingManager_->heading();
  const double screenHeight = view()->bounds().height();
  for (const auto& annotationView : annotationViews_) {
    const platform::Size size = annotationView->bounds().size;
    const auto annotation = annotationView->annotation();
    if (!annotation) {
      annotationView->setFrame({0.0, 0.0, size.width, size.height});
      continue;
    }
    annotationView->setFrame({annotationOriginX(annotation->azimuth(), size.width, heading),
                              annotationOriginY(screenHeight, size.height, annotation->verticalLevel()), size.width,
                              size.height});
  }
}

void ARViewController::updateVisibleAnnotationViews() {
  const std::int64_t topLevel = maxVerticalLevel();
  for (const auto& annotationView : annotationViews_) {
    const auto annotation = annotationView->annotation();
    if (!annotation) continue;
    const bool visible = isWithinScreen(currentHeading_, annotation->azimuth(), degreesPerScreen_) &&
                         annotation->verticalLevel() <= topLevel;
    const bool onOverlay = annotationView->superview() != nullptr;
    if (visible && !onOverlay) {
      overlayView_->addSubview(annotationView);
    } else if (!visible && onOverlay) {
      annotationView->removeFromSuperview();
    }
  }
  // The seam shift of the layout follows the smoothed heading across 40 and 320 degrees.
  const int region = headingRegion(currentHeading_);
  if (region != previosRegion_ && !annotationViews_.empty()) positionAnnotationViews();
  previosRegion_ = region;
}

}  // namespace ar
