#include "ar/ActiveAnnotations.h"

#include "ar/ARAnnotation.h"

namespace ar {

AnnotationList selectActiveAnnotations(const AnnotationList& annotations, std::int64_t maxVisibleAnnotations,
                                       double maxDistance) {
  AnnotationList active;
  std::int64_t count = 0;
  for (const auto& annotation : annotations) {
    if (count >= maxVisibleAnnotations) {
      annotation->setActive(false);
    } else if (maxDistance != 0.0 && !(annotation->distanceFromUser() <= maxDistance)) {
      annotation->setActive(false);
    } else {
      active.push_back(annotation);
      annotation->setActive(true);
      ++count;
    }
  }
  return active;
}

}  // namespace ar
