#pragma once

#include <memory>
#include <string>

#include "app/screens/AnnotationView.h"
#include "ar/ARAnnotation.h"

namespace app {

// A distance in metres as the labels show it in kilometres: "1.23 km".
std::string distanceText(double metres);

// A new AR label for `annotation` from the view file "AnnotationView":
// panel colour and corners, and for a place its name, distance at this
// moment, rating and photo. `delegate` is told of touches on it. Never null:
// when the view file fails, the label is a bare panel.
std::shared_ptr<AnnotationView> makePlaceLabel(const std::shared_ptr<ar::ARAnnotation>& annotation,
                                               const std::shared_ptr<AnnotationViewDelegate>& delegate);

}  // namespace app
