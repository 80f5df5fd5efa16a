/*
 * Exercises the label-layout steps on annotations built by annotationsAt. selectActiveAnnotations
 * marks and returns the nearest annotations within a count and a distance limit.
 * assignInitialVerticalLevels spreads the active ones over levels by distance and puts the rest
 * above the top. minimumGapDegrees turns a label width into an azimuth gap. resolveVerticalLevels
 * lifts overlapping labels level by level, then lowers the stack. levelsOf and activeFlagsOf read
 * results back in list order, so each case compares one vector.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ar/ARAnnotation.h"
#include "ar/ActiveAnnotations.h"
#include "ar/VerticalLevels.h"

namespace {

using ar::AnnotationList;

// Brace-initialising with only a distance, as {d}, leaves azimuth and level at 0.
struct Spot {
  double distance;
  double azimuth = 0.0;
  std::int64_t level = 0;
};

// Builds one fresh shared annotation per spot, in spot order, so indices into the result match the
// spot list.
AnnotationList annotationsAt(const std::vector<Spot>& spots) {
  AnnotationList list;
  for (const auto& spot : spots) {
    auto annotation = std::make_shared<ar::ARAnnotation>();
    annotation->setDistanceFromUser(spot.distance);
    annotation->setAzimuth(spot.azimuth);
    annotation->setVerticalLevel(spot.level);
    list.push_back(annotation);
  }
  return list;
}

std::vector<std::int64_t> levelsOf(const AnnotationList& list) {
  std::vector<std::int64_t> levels;
  for (const auto& annotation : list) levels.push_back(annotation->verticalLevel());
  return levels;
}

std::vector<bool> activeFlagsOf(const AnnotationList& list) {
  std::vector<bool> flags;
  for (const auto& annotation : list) flags.push_back(annotation->active());
  return flags;
}

// --- Active set ---

TEST(ActiveAnnotations, CountAndDistanceLimitBounds) {
  // A maxDistance of 0 means no limit, a negative limit admits nothing, and a count of zero or
  // less admits nothing. An annotation beyond the limit uses up none of the count: with limit 500
  // and count 2, the 900 is skipped and both 100 and 200 get in.
  const struct {
    const char* what;
    std::vector<double> distances;
    std::int64_t maxVisible;
    double maxDistance;
    std::vector<bool> active;
  } cases[] = {
      {"two nearest of three", {100, 200, 300}, 2, 0, {true, true, false}},
      {"count 0 makes none active", {100, 200}, 0, 0, {false, false}},
      {"negative count makes none active", {100, 200}, -4, 0, {false, false}},
      {"exactly at the limit is in, just beyond is out", {499.9, 500, 500.0001}, 100, 500, {true, true, false}},
      {"no limit takes every distance", {10, 9e6}, 100, 0, {true, true}},
      {"beyond the limit takes no place of the count", {100, 900, 200, 300}, 2, 500, {true, false, true, false}},
      {"negative limit takes nothing", {0, 100}, 100, -1, {false, false}},
  };
  for (const auto& c : cases) {
    std::vector<Spot> spots;
    for (double d : c.distances) spots.push_back({d});
    const auto all = annotationsAt(spots);
    const auto active = ar::selectActiveAnnotations(all, c.maxVisible, c.maxDistance);
    EXPECT_EQ(activeFlagsOf(all), c.active) << c.what;
    // The expected list is gathered in list order; in every row that order is also nearest first.
    AnnotationList expected;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (c.active[i]) expected.push_back(all[i]);
    EXPECT_EQ(active, expected) << c.what;
  }
}

TEST(ActiveAnnotations, ClearsFlagsOfAPreviousSelection) {
  const auto all = annotationsAt({{100}, {200}});
  // The second call must clear the flag that the first call set on the 200 annotation.
  ar::selectActiveAnnotations(all, 2, 0);
  ar::selectActiveAnnotations(all, 1, 0);
  EXPECT_EQ(activeFlagsOf(all), (std::vector<bool>{true, false}));
}

TEST(ActiveAnnotations, SortByDistanceKeepsTheOrderOfEqualDistances) {
  // Distances 300, 100, 300, 100, 200, 0 sort to indices 5, 1, 3, 4, 0, 2. Equal distances keep
  // their list order.
  const auto all = annotationsAt({{300, 1}, {100, 2}, {300, 3}, {100, 4}, {200, 5}, {0, 6}});
  auto sorted = all;
  ar::sortByDistance(sorted);
  EXPECT_EQ(sorted, (AnnotationList{all[5], all[1], all[3], all[4], all[0], all[2]}));
}

// --- Initial levels ---

TEST(InitialLevels, EachDistanceTakesItsShareOfTheSpanInLevels) {
  // Expected levels are the distance's share of the span times the top level, truncated. With no
  // limit the span runs from the nearest to the farthest, so 400 gives 300/900 × 5 ≈ 1.67 → 1.
  // With limit 2000 it runs from 0, so 700 gives 1.75 → 1. A zero span counts as 1, so equal
  // distances all land on 0.
  const struct {
    const char* what;
    std::vector<double> distances;
    std::int64_t maxLevel;
    double maxDistance;
    std::vector<std::int64_t> levels;
  } cases[] = {
      {"no limit: 1.67 and 3.33 truncate", {100, 400, 700, 1000}, 5, 0, {0, 1, 3, 5}},
      {"limit 2000 spans 0 to 2000", {100, 400, 700, 1000}, 5, 2000, {0, 1, 1, 2}},
      {"single annotation, span 1", {750}, 5, 0, {0}},
      {"all at one distance, span 1", {300, 300, 300}, 5, 0, {0, 0, 0}},
      {"900 and 1900 within 2000", {900, 1900}, 5, 2000, {2, 4}},
      {"top level 10", {0, 1000}, 10, 0, {0, 10}},
  };
  for (const auto& c : cases) {
    std::vector<Spot> spots;
    for (double d : c.distances) spots.push_back({d});
    const auto all = annotationsAt(spots);
    ar::assignInitialVerticalLevels(all, all, c.maxLevel, c.maxDistance);
    EXPECT_EQ(levelsOf(all), c.levels) << c.what;
  }
}

TEST(InitialLevels, InactiveAnnotationsGoAboveTheTop) {
  const auto all = annotationsAt({{100}, {200}, {300}});
  const AnnotationList active(all.begin(), all.begin() + 2);
  ar::assignInitialVerticalLevels(all, active, 5, 0);
  // Only the first two are active and span 100 to 200, giving levels 0 and 5; the inactive third
  // takes top + 1 = 6.
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{0, 5, 6}));
}

TEST(InitialLevels, NoActiveAnnotationChangesNothing) {
  const auto all = annotationsAt({{100, 0, 3}, {200, 0, 7}});
  ar::assignInitialVerticalLevels(all, {}, 5, 0);
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{3, 7}));
}

// A distance that is no number puts its label above the top level instead
// of converting NaN to an integer.
TEST(InitialLevels, DistanceThatIsNoNumberGoesAboveTheTop) {
  const auto all = annotationsAt({{100}, {std::numeric_limits<double>::quiet_NaN()}});
  ar::assignInitialVerticalLevels(all, all, 5, 1000);
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{0, 6}));
}

// --- Minimum gap ---

TEST(MinimumGap, LabelWidthInDegreesAtLeastFive) {
  // The expected gap is the width over 14 points per degree, floored at 5: 140 gives 10, 70 gives
  // exactly 5, and 50 or no width gives 5.
  EXPECT_EQ(ar::minimumGapDegrees(std::nullopt), 5.0);
  EXPECT_EQ(ar::minimumGapDegrees(50.0), 5.0);
  EXPECT_EQ(ar::minimumGapDegrees(70.0), 5.0);
  EXPECT_EQ(ar::minimumGapDegrees(140.0), 10.0);
  EXPECT_EQ(ar::minimumGapDegrees(0.0), 5.0);
}

// --- Level resolution ---

// A 140-point label (gap 10), top level 5, no limit: the second label lies
// 5 degrees from the first and moves up; the third, far from both in
// azimuth, and the fourth, on the top level, keep theirs.
TEST(LevelResolution, AnOverlapLiftsOnlyTheFartherLabel) {
  const auto all = annotationsAt({{100, 10, 0}, {150, 15, 0}, {200, 100, 1}, {500, 12, 5}});
  ar::resolveVerticalLevels(all, 5, ar::minimumGapDegrees(140.0));
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{0, 1, 1, 5}));
}

TEST(LevelResolution, LowersTheStackToLevelZero) {
  // Same azimuth but different levels, so nothing overlaps. The lowest occupied level is 2, so the
  // stack shifts down by 2: 2 → 0 and 4 → 2.
  const auto all = annotationsAt({{900, 0, 2}, {1900, 0, 4}});
  ar::resolveVerticalLevels(all, 5, 5.0);
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{0, 2}));
}

TEST(LevelResolution, OverlapIncludesTheGapItself) {
  // Differences are measured across north: 358 and 2 are 4 apart, while 354.5 and 5 are 10.5
  // apart, beyond the gap of 10.
  const struct {
    const char* what;
    double azimuthA;
    double azimuthB;
    std::int64_t levelOfB;
  } cases[] = {
      {"exactly one gap apart overlap", 100, 110, 1},    {"a little more than the gap do not", 100, 110.001, 0},
      {"across north, 4 apart, overlap", 358, 2, 1},     {"across north, 10 apart, overlap", 355, 5, 1},
      {"across north, 10.5 apart, do not", 354.5, 5, 0},
  };
  for (const auto& c : cases) {
    const auto all = annotationsAt({{100, c.azimuthA, 0}, {200, c.azimuthB, 0}});
    ar::resolveVerticalLevels(all, 5, 10.0);
    EXPECT_EQ(all[0]->verticalLevel(), 0) << c.what;
    EXPECT_EQ(all[1]->verticalLevel(), c.levelOfB) << c.what;
  }
}

TEST(LevelResolution, FartherMovesUpAndLaterMovesUpAtEqualDistance) {
  const struct {
    const char* what;
    double first;
    double second;
    std::vector<std::int64_t> levels;
  } cases[] = {
      {"later and farther moves up", 100, 200, {0, 1}},
      {"earlier but farther moves up", 200, 100, {1, 0}},
      {"equal distance: the later one moves up", 150, 150, {0, 1}},
  };
  for (const auto& c : cases) {
    const auto all = annotationsAt({{c.first, 50, 0}, {c.second, 52, 0}});
    ar::resolveVerticalLevels(all, 5, 5.0);
    EXPECT_EQ(levelsOf(all), c.levels) << c.what;
  }
}

// Three labels on the top level all overlapping the first: the first stays,
// the others go above the top and are not lowered.
TEST(LevelResolution, LiftedOffTheTopStaysAbove) {
  // The second ties the first in distance but comes later, and the third is farther, so both reach
  // 6. The first is then the lowest on a level and drops from 5 to 0.
  const auto all = annotationsAt({{100, 20, 5}, {100, 22, 5}, {300, 18, 5}});
  ar::resolveVerticalLevels(all, 5, 5.0);
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{0, 6, 6}));
}

// Everything above the top: nothing stays on a level, so nothing is lowered.
TEST(LevelResolution, NothingOnALevelLowersNothing) {
  const auto all = annotationsAt({{100, 20, 6}, {200, 40, 6}});
  ar::resolveVerticalLevels(all, 5, 5.0);
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{6, 6}));
}

// A lifted label is appended to the next bucket after its first members and
// is then judged there in that order.
TEST(LevelResolution, LiftedLabelsCascade) {
  // All at one azimuth, one level: each level keeps one, the rest climb.
  const auto all = annotationsAt({{100, 90, 0}, {200, 90, 0}, {300, 90, 0}, {400, 90, 0}});
  // With top level 2, levels 0, 1 and 2 each keep one label. The fourth is lifted to 3, above the
  // top, and no bucket judges it there.
  ar::resolveVerticalLevels(all, 2, 5.0);
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{0, 1, 2, 3}));
}

TEST(LevelResolution, TheSameAnnotationTwiceInTheListIsNotItsOwnOverlap) {
  const auto one = annotationsAt({{100, 90, 0}});
  const AnnotationList twice{one[0], one[0]};
  // Both entries are one object, and the test expects it to keep level 0.
  ar::resolveVerticalLevels(twice, 5, 5.0);
  EXPECT_EQ(one[0]->verticalLevel(), 0);
}

TEST(LevelResolution, NegativeTopLevelHasNoBuckets) {
  const auto all = annotationsAt({{100, 90, -1}, {200, 90, 0}});
  // With top level −1 there are no buckets, so both levels come back unchanged, including the 0
  // that already lies above the top.
  ar::resolveVerticalLevels(all, -1, 5.0);
  EXPECT_EQ(levelsOf(all), (std::vector<std::int64_t>{-1, 0}));
}

}  // namespace
