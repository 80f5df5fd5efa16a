#include "ar/VerticalLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ar/ARAnnotation.h"
#include "ar/AnnotationPlacement.h"
#include "ar/OverlayGeometry.h"

namespace ar {

namespace {

constexpr double kSmallestGap = 5.0;

// Truncates toward zero. A quotient that is no number or does not fit
// (a distance that is not a number) puts the label above the top level
// instead of into undefined behaviour.
std::int64_t truncatedLevel(double level, std::int64_t aboveTop) {
  constexpr double kLimit = 9.0e18;
  if (!(std::fabs(level) < kLimit)) return aboveTop;
  return static_cast<std::int64_t>(level);
}

}  // namespace

double minimumGapDegrees(std::optional<double> labelWidth) {
  if (!labelWidth) return kSmallestGap;
  return std::max(*labelWidth / horizontalPixelsPerDegree, kSmallestGap);
}

void assignInitialVerticalLevels(const AnnotationList& annotations, const AnnotationList& active,
                                 std::int64_t maxVerticalLevel, double maxDistance) {
  if (active.empty()) return;
  double nearest = active.front()->distanceFromUser();
  double farthest = active.back()->distanceFromUser();
  if (maxDistance > 0.0) {
    nearest = 0.0;
    farthest = maxDistance;
  }
  const std::int64_t aboveTop = maxVerticalLevel + 1;
  for (const auto& annotation : annotations) annotation->setVerticalLevel(aboveTop);
  double span = farthest - nearest;
  if (span <= 0.0) span = 1.0;
  const auto levels = static_cast<double>(maxVerticalLevel);
  for (const auto& annotation : active) {
    const double level = (annotation->distanceFromUser() - nearest) / span * levels;
    annotation->setVerticalLevel(truncatedLevel(level, aboveTop));
  }
}

void resolveVerticalLevels(const AnnotationList& active, std::int64_t maxVerticalLevel, double minimumGap) {
  // The buckets only point into `active`, which keeps the annotations alive.
  const std::size_t bucketCount = maxVerticalLevel >= 0 ? static_cast<std::size_t>(maxVerticalLevel) + 1 : 0;
  std::vector<std::vector<ARAnnotation*>> buckets(bucketCount);
  for (const auto& annotation : active) {
    const std::int64_t level = annotation->verticalLevel();
    // A level below 0 has no bucket; it can only come from a subclass's
    // override, and is lowered with the rest below.
    if (level >= 0 && level <= maxVerticalLevel) buckets[static_cast<std::size_t>(level)].push_back(annotation.get());
  }

  std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
  for (std::size_t index = 0; index < bucketCount; ++index) {
    const auto level = static_cast<std::int64_t>(index);
    // Lifted labels are appended to the next bucket while this one is walked.
    std::vector<ARAnnotation*>* next = index + 1 < bucketCount ? &buckets[index + 1] : nullptr;
    const std::vector<ARAnnotation*>& bucket = buckets[index];
    for (std::size_t i = 0; i < bucket.size(); ++i) {
      ARAnnotation* a1 = bucket[i];
      if (a1->verticalLevel() != level) continue;
      for (std::size_t j = i + 1; j < bucket.size(); ++j) {
        ARAnnotation* a2 = bucket[j];
        if (a2 == a1 || a2->verticalLevel() != level) continue;
        if (std::fabs(azimuthDifference(a1->azimuth(), a2->azimuth())) > minimumGap) continue;
        if (a2->distanceFromUser() < a1->distanceFromUser()) {
          a1->setVerticalLevel(level + 1);
          if (next) next->push_back(a1);
          break;
        }
        a2->setVerticalLevel(level + 1);
        if (next) next->push_back(a2);
      }
      if (a1->verticalLevel() == level) lowest = std::min(lowest, level);
    }
  }

  if (lowest == std::numeric_limits<std::int64_t>::max()) return;
  for (const auto& annotation : active) {
    if (annotation->verticalLevel() <= maxVerticalLevel)
      annotation->setVerticalLevel(annotation->verticalLevel() - lowest);
  }
}

}  // namespace ar
