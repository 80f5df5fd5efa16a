#pragma once

#include <cstdint>

#include "ar/AnnotationList.h"

namespace ar {

// Orders `annotations` by ascending `distanceFromUser`; annotations at one
// distance keep their relative order (a stable sort).
void sortByDistance(AnnotationList& annotations);

// The annotations to place: walking `annotations` in order (ascending
// distance after a full reload's sort), the first `maxVisibleAnnotations`
// whose distance is at most `maxDistance` metres (0: no limit). Writes every
// annotation's `active` flag; one beyond the distance limit takes no place of
// the count. Returns the active ones in the order of `annotations`.
AnnotationList selectActiveAnnotations(const AnnotationList& annotations, std::int64_t maxVisibleAnnotations,
                                       double maxDistance);

}  // namespace ar
