#pragma once

#include <cstdint>
#include <optional>

#include "ar/AnnotationList.h"

namespace ar {

// Vertical levels stack the labels by distance: 0 is the lowest (nearest)
// level, `maxVerticalLevel` the highest shown, `maxVerticalLevel` + 1 marks an
// annotation above the top that is never shown.

// Smallest azimuth gap, in degrees, at which two labels on one level do not
// overlap: a label's width in points over 14 points per degree, at least 5;
// 5 when there is no label to measure.
double minimumGapDegrees(std::optional<double> labelWidth);

// Fresh levels from the distances: every annotation of `annotations` goes
// above the top, then each of `active` (in ascending distance) gets its
// distance's share of the range between the nearest and the farthest active
// annotation (0 … `maxDistance` metres when a limit is set) in levels,
// truncated. Nothing changes when `active` is empty.
void assignInitialVerticalLevels(const AnnotationList& annotations, const AnnotationList& active,
                                 std::int64_t maxVerticalLevel, double maxDistance);

// Lifts labels that overlap on one level, level by level from the bottom:
// of two labels at most `minimumGap` degrees apart the farther one (at equal
// distance the later one) moves up a level. Labels lifted off the top level
// stay above it. Then the stack is lowered so that the lowest level still
// holding a label is 0. Levels start from their current values, so between
// full reloads they only rise before the lowering.
void resolveVerticalLevels(const AnnotationList& active, std::int64_t maxVerticalLevel, double minimumGap);

}  // namespace ar
