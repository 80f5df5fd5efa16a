/*
 * Sorts annotations by distance and picks the ones to place. sortByDistance reorders the list in
 * place, and selectActiveAnnotations then walks it in that order, so the nearest qualifying
 * annotations fill the count first.
 */
#include "ar/ActiveAnnotations.h"

#include <algorithm>
#include <vector>

#include "ar/ARAnnotation.h"

namespace ar {

void sortByDistance(AnnotationList& annotations) {
  // The keys are read once into a packed array: sorting shared pointers
  // through the virtual accessor costs several times as much.
  struct Keyed {
    double distance;
    std::size_t index;
  };
  std::vector<Keyed> keys;
  keys.reserve(annotations.size());
  for (std::size_t i = 0; i < annotations.size(); ++i) keys.push_back({annotations[i]->distanceFromUser(), i});
  std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
    // Equal distances fall back to the original index, which gives the stable order that std::sort
    // alone does not promise.
    return a.distance < b.distance || (!(b.distance < a.distance) && a.index < b.index);
  });
  AnnotationList sorted;
  sorted.reserve(annotations.size());
  // Each element is moved out exactly once, because every index appears once in keys.
  for (const Keyed& key : keys) sorted.push_back(std::move(annotations[key.index]));
  annotations = std::move(sorted);
}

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
