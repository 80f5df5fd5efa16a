// The annotation pipeline and view placement, driven through the controller:
// handing in, pending and full reloads, views asked of the data source,
// levels from measured labels, layout and the visibility pass.
#include <limits>

#include <gtest/gtest.h>

#include "ar/OverlayView.h"
#include "tests/support/ARViewFixture.h"

namespace {

using arview_test::ARViewTest;
using arview_test::LabelView;
using arview_test::ProbeController;
using platform::Rect;

// A presented controller with a user location at (0, 0).
class PipelineTest : public ARViewTest {
 protected:
  // Presents the controller, then feeds the first scripted fix and lets 0.01 s pass, so every test
  // here starts with a loaded view and a user location; the assertion ends the setup early if the
  // fix never reached the tracker.
  void SetUp() override {
    ARViewTest::SetUp();
    present();
    userFixAt(0);
    advance(0.01);
    ASSERT_NE(tracker->userLocation(), nullptr);
  }

  // `count` annotations at `azimuth` degrees, at growing distances.
  static ar::AnnotationList along(double azimuth, int count) {
    // Arcs grow as 0.001, 0.002, … degrees, so index order is also ascending distance, which later
    // tests rely on when they compare lists with the active set.
    ar::AnnotationList list;
    for (int i = 1; i <= count; ++i) list.push_back(annotationAt(towards(azimuth, 0.001 * i)));
    return list;
  }
  std::vector<int> bindCounts() const {
    // Reads bindCount in the controller's view order; the cast relies on every view coming from
    // the recording data source as a LabelView.
    std::vector<int> counts;
    for (const auto& view : controller->annotationViews()) counts.push_back(static_cast<LabelView&>(*view).bindCount);
    return counts;
  }
};

// --- Handing in ---

TEST_F(ARViewTest, HandingInKeepsOnlyValidLocationsInOrder) {
  const auto far = annotationAt(towards(0, 0.02));
  const auto near = annotationAt(towards(0, 0.01));
  const auto noLocation = std::make_shared<ar::ARAnnotation>();
  const auto invalid = annotationAt({91.0, 0.0});
  const auto notANumber = annotationAt({std::numeric_limits<double>::quiet_NaN(), 0.0});
  // far is handed in twice and survives twice, while the annotation with no location, the one at
  // latitude 91 and the NaN one are dropped; the order given is kept.
  controller->setAnnotations({far, noLocation, invalid, near, notANumber, far});
  EXPECT_EQ(controller->getAnnotations(), (ar::AnnotationList{far, near, far})) << "no de-duplication";
  EXPECT_TRUE(controller->shouldReloadAnnotations()) << "no user location yet";
  // No reload runs here because the fixture has not presented the view or given a user location.
  EXPECT_TRUE(controller->reloads.empty());
}

TEST_F(PipelineTest, AbsentEntriesAreDroppedWhenHandedIn) {
  const auto list = along(90.0, 2);
  // Null entries are removed, so the stored, active and view lists line up one to one with the two
  // real annotations.
  controller->setAnnotations({nullptr, list[0], nullptr, list[1], nullptr});
  EXPECT_EQ(controller->getAnnotations(), list);
  EXPECT_EQ(controller->activeAnnotations(), list);
  EXPECT_EQ(controller->annotationViews().size(), 2u);
}

TEST_F(ARViewTest, BeforeTheViewIsShownAReloadOnlyWaits) {
  tracker->setUserLocation(platform::Location::make({0.0, 0.0}));
  const auto far = annotationAt(towards(0, 0.02));
  const auto near = annotationAt(towards(0, 0.01));
  controller->setAnnotations({far, near});
  EXPECT_FALSE(controller->isViewLoaded());
  EXPECT_TRUE(controller->shouldReloadAnnotations());
  EXPECT_EQ(controller->getAnnotations(), (ar::AnnotationList{far, near}));

  // Presenting and the first fix set off the reload that was waiting, as a single call with all
  // three flags set; after it the list is sorted nearest first.
  present();
  userFixAt(0);
  advance(0.01);
  EXPECT_EQ(controller->reloads, (std::vector<ProbeController::ReloadCall>{{true, true, true}}));
  EXPECT_FALSE(controller->shouldReloadAnnotations());
  EXPECT_EQ(controller->getAnnotations(), (ar::AnnotationList{near, far})) << "ascending distance after it";
}

TEST_F(PipelineTest, AFullReloadComputesDistancesAndAzimuthsAsTheTrackerDoes) {
  const auto north = annotationAt(towards(0, 0.01));
  const auto east = annotationAt(towards(90, 0.01));
  const auto here = annotationAt({0.0, 0.0});
  controller->setAnnotations({north, east, here});
  EXPECT_EQ(controller->getAnnotations().front(), here);
  EXPECT_EQ(here->distanceFromUser(), 0.0);
  // An annotation on the user's own spot gets distance 0 and azimuth 180, and due north comes out
  // as 360 rather than 0.
  EXPECT_EQ(here->azimuth(), 180.0);
  EXPECT_EQ(north->azimuth(), 360.0);
  EXPECT_DOUBLE_EQ(east->azimuth(), 90.0);
  EXPECT_DOUBLE_EQ(east->distanceFromUser(), east->location()->distanceFrom(*tracker->userLocation()));
}

// --- Active set and views ---

TEST_F(PipelineTest, TheNearestWithinBoundsBecomeActiveTheRestGoAboveTheTop) {
  controller->setMaxVisibleAnnotations(2);
  const auto list = along(90.0, 3);
  controller->setAnnotations({list[2], list[0], list[1]});
  EXPECT_EQ(controller->activeAnnotations(), (ar::AnnotationList{list[0], list[1]}));
  EXPECT_FALSE(list[2]->active());
  // The third, beyond the limit of two, is parked at level 6, one above the default top level of
  // 5, and gets no view.
  EXPECT_EQ(list[2]->verticalLevel(), 6);
  EXPECT_EQ(list[2]->annotationView(), nullptr);

  controller->setMaxVisibleAnnotations(0);
  // The levels are captured before the reload so the check below can show that an empty active set
  // leaves them untouched.
  const auto levels = std::vector<std::int64_t>{list[0]->verticalLevel(), list[1]->verticalLevel()};
  controller->reloadAnnotations();
  EXPECT_TRUE(controller->activeAnnotations().empty());
  EXPECT_EQ((std::vector<std::int64_t>{list[0]->verticalLevel(), list[1]->verticalLevel()}), levels)
      << "no active annotation: no level changes";
  EXPECT_TRUE(controller->annotationViews().empty());
}

TEST_F(PipelineTest, TheDistanceLimitIsInclusive) {
  const auto list = along(90.0, 2);
  controller->setAnnotations(list);
  // The limit is set to exactly the nearest one's distance; that annotation stays active, so
  // equality counts as within range.
  controller->setMaxDistance(list[0]->distanceFromUser());
  controller->reloadAnnotations();
  EXPECT_EQ(controller->activeAnnotations(), (ar::AnnotationList{list[0]}));
}

TEST_F(PipelineTest, TheFirstFullReloadMeasuresOneExtraViewThenBuildsOnePerActive) {
  const auto list = along(90.0, 3);
  controller->setAnnotations(list);
  // The nearest is asked for twice: once for a view that is only measured and then released, then
  // once per active annotation in distance order.
  EXPECT_EQ(dataSource->asked, (ar::AnnotationList{list[0], list[0], list[1], list[2]}));
  EXPECT_TRUE(dataSource->made[0].expired()) << "the measured view is dropped";
  ASSERT_EQ(controller->annotationViews().size(), 3u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->annotationView(), controller->annotationViews()[i]);
    EXPECT_EQ(controller->annotationViews()[i]->annotation(), list[i]);
  }
  EXPECT_TRUE(controller->overlayView()->subviews().empty()) << "off the overlay until the next visibility pass";

  // A second full reload asks for nothing new: the views built above are reused, and one of them
  // is measured instead.
  controller->reloadAnnotations();
  EXPECT_EQ(dataSource->asked.size(), 4u) << "views are reused; the first view is measured";
  EXPECT_EQ(controller->annotationViews()[0], list[0]->annotationView());
}

TEST_F(PipelineTest, AnAnnotationLeavingTheActiveSetLosesItsView) {
  const auto list = along(10.0, 2);
  controller->setAnnotations(list);
  controller->updateVisibleAnnotationViews();
  // A weak pointer, so expiry below shows the view has no remaining owner once its annotation
  // leaves the active set.
  const std::weak_ptr<ar::ARAnnotationView> dropped = list[1]->annotationView();
  ASSERT_EQ(controller->overlayView()->subviews().size(), 2u);
  controller->setMaxVisibleAnnotations(1);
  controller->reloadAnnotations();
  EXPECT_EQ(list[1]->annotationView(), nullptr);
  EXPECT_TRUE(dropped.expired()) << "off the overlay and released";
  EXPECT_EQ(controller->annotationViews().size(), 1u);
}

// The nearest is refused, so the level resolution also measures no view.
TEST_F(PipelineTest, AnAnnotationTheDataSourceGivesNoViewStaysWithoutOne) {
  const auto list = along(90.0, 3);
  dataSource->refused = {list[0]};
  // The refused annotation is still active; only its view is missing, and the view list just skips
  // it.
  controller->setAnnotations(list);
  EXPECT_EQ(controller->activeAnnotations(), list);
  EXPECT_EQ(list[0]->annotationView(), nullptr);
  ASSERT_EQ(controller->annotationViews().size(), 2u);
  EXPECT_EQ(controller->annotationViews()[0]->annotation(), list[1]);
  EXPECT_EQ(controller->annotationViews()[1]->annotation(), list[2]);

  // A tick at heading 90 runs the visibility pass; only the two views that exist can reach the
  // overlay.
  tracker->setHeading(90.0);
  controller->displayTimerTick();
  EXPECT_EQ(controller->overlayView()->subviews().size(), 2u);
}

TEST_F(PipelineTest, WithoutADataSourceNoViewsAreBuilt) {
  // An empty data source: annotations are still ranked and activated, but no view is requested.
  controller->setDataSource({});
  controller->setAnnotations(along(90.0, 2));
  EXPECT_EQ(controller->activeAnnotations().size(), 2u);
  EXPECT_TRUE(controller->annotationViews().empty());
}

// The data source is held without ownership.
TEST_F(PipelineTest, AGoneDataSourceIsNoDataSource) {
  // Resetting the test's only strong reference leaves the controller's non-owning reference empty,
  // which behaves like no data source.
  dataSource.reset();
  controller->setAnnotations(along(90.0, 1));
  EXPECT_TRUE(controller->annotationViews().empty());
}

// --- Levels from the measured label ---

TEST_F(PipelineTest, TheMeasuredLabelWidthSetsTheGap) {
  const struct {
    double labelWidth;
    std::int64_t secondLevel;
  } cases[] = {{140.0, 1}, {50.0, 0}};   // 7 degrees apart: within 10, beyond 5
  controller->setMaxDistance(100000.0);  // both start on level 0
  for (const auto& c : cases) {
    controller->setAnnotations({});  // no views left to measure
    // The width must be set before handing in, since the measuring happens during the full reload
    // that setAnnotations starts.
    dataSource->labelWidth = c.labelWidth;
    const auto first = annotationAt(towards(100.0, 0.01));
    const auto second = annotationAt(towards(107.0, 0.02));
    controller->setAnnotations({first, second});
    EXPECT_EQ(first->verticalLevel(), 0) << c.labelWidth;
    EXPECT_EQ(second->verticalLevel(), c.secondLevel) << c.labelWidth;
  }
}

// --- Partial reloads ---

TEST_F(PipelineTest, AUserLocationReportRunsAPartialReloadOfTheActiveOnes) {
  const auto list = along(90.0, 3);
  controller->setMaxVisibleAnnotations(2);
  controller->setAnnotations(list);
  const double farDistance = list[2]->distanceFromUser();
  // Clearing the record isolates the reload caused by the location report alone.
  controller->reloads.clear();
  tracker->reportLocationToDelegate();
  EXPECT_EQ(controller->reloads, (std::vector<ProbeController::ReloadCall>{{true, true, false}}));
  EXPECT_EQ(bindCounts(), (std::vector<int>{2, 2})) << "hooks after every recomputation of distances";

  // Moved: only the active ones get new distances.
  tracker->setUserLocation(platform::Location::make(towards(270.0, 0.0002)));  // 27 m: no reload signal
  // After the move, the two active annotations get distances from the new location, while the
  // inactive third keeps the one it had.
  tracker->reportLocationToDelegate();
  EXPECT_DOUBLE_EQ(list[0]->distanceFromUser(), list[0]->location()->distanceFrom(*tracker->userLocation()));
  EXPECT_EQ(list[2]->distanceFromUser(), farDistance);
}

TEST_F(PipelineTest, APartialReloadWithoutUserLocationStillResolvesLaysOutAndBinds) {
  const auto list = along(90.0, 2);
  controller->setAnnotations(list);
  const double distance = list[0]->distanceFromUser();
  list[0]->setVerticalLevel(2);
  list[1]->setVerticalLevel(3);
  tracker->setUserLocation(nullptr);
  // A partial reload called directly with no user location: distances stay as they were, but
  // levels, layout and binding still run.
  controller->publicReload(true, true, false);
  EXPECT_EQ(list[0]->distanceFromUser(), distance);
  EXPECT_EQ(list[0]->verticalLevel(), 0) << "the stack is lowered to level 0";
  EXPECT_EQ(list[1]->verticalLevel(), 1);
  EXPECT_EQ(bindCounts(), (std::vector<int>{2, 2}));
  const auto& view = controller->annotationViews()[1];
  // With the default label height of 40, level 1 gives y = 0.65 × 667 − 40 × 1 − 4 × 1² = 433.55 −
  // 44 = 389.55.
  EXPECT_DOUBLE_EQ(view->frame().y(), 0.65 * 667.0 - 40.0 - 4.0);
}

TEST_F(PipelineTest, NoActiveAnnotationsMeansNoPartialReload) {
  controller->reloads.clear();
  // With no user location report having produced active annotations, the report causes no reload
  // at all.
  tracker->reportLocationToDelegate();
  EXPECT_TRUE(controller->reloads.empty());
}

// --- Layout and visibility ---

// x of a 200-point label at azimuth 350: azimuth × 14 points less half the
// width, and one overlay width (5040) to the left when shifted across north.
constexpr double kWestPlainX = 350.0 * 14.0 - 200.0 / 2;
// 350 × 14 − 100 = 4800 for the plain place; 5040 is 360 × 14, so the shifted place is −240.
constexpr double kWestShiftedX = kWestPlainX - 5040.0;

TEST_F(PipelineTest, LayoutCentresOnTheAzimuthAndStacksByLevel) {
  dataSource->labelWidth = 200.0;
  dataSource->labelHeight = 100.0;
  const auto annotation = annotationAt(towards(90.0, 0.01));
  controller->setAnnotations({annotation});
  annotation->setVerticalLevel(2);
  controller->positionAnnotationViews();
  const Rect frame = annotation->annotationView()->frame();
  // x: azimuth × 14 points less half the width; y: 65 % of the 667-point
  // screen less a height and a gap of 4 × level² per level.
  EXPECT_NEAR(frame.x(), 90.0 * 14.0 - 200.0 / 2, 1e-9);
  // Worked: x = 1260 − 100 = 1160; y at level 2 = 433.55 − 200 − 16 = 217.55.
  EXPECT_NEAR(frame.y(), 0.65 * 667.0 - 2 * 100.0 - 4.0 * 2 * 2, 1e-9);
  EXPECT_EQ(frame.size, (platform::Size{200.0, 100.0}));
}

TEST_F(PipelineTest, LayoutUsesTheRawHeadingForTheSeam) {
  dataSource->labelWidth = 200.0;
  const auto west = annotationAt(towards(350.0, 0.01));
  controller->setAnnotations({west});
  ASSERT_NEAR(west->annotationView()->frame().x(), kWestShiftedX, 1e-9);
  tracker->setHeading(45.0);
  // positionAnnotationViews reads the tracker's heading directly; currentHeading is still 0
  // because no display tick has run since the heading changed.
  controller->positionAnnotationViews();
  EXPECT_NEAR(west->annotationView()->frame().x(), kWestPlainX, 1e-9);
  EXPECT_EQ(controller->currentHeading(), 0.0) << "the smoothed heading would have shifted it";
}

TEST_F(PipelineTest, AViewWhoseAnnotationIsGoneSitsAtTheOriginAndStaysPut) {
  controller->setAnnotations(along(10.0, 1));
  controller->updateVisibleAnnotationViews();
  const auto view = controller->annotationViews()[0];
  ASSERT_NE(view->superview(), nullptr);
  // The temporary annotation is released at the end of this statement, and the view keeps no
  // owning link to it, so annotation() is null straight away.
  view->setAnnotation(std::make_shared<ar::ARAnnotation>());  // linked to one that is gone at once
  ASSERT_EQ(view->annotation(), nullptr);
  controller->positionAnnotationViews();
  // Layout has no azimuth to work from and puts the view at the origin; the later visibility pass
  // also leaves it where it was.
  EXPECT_EQ(view->frame().origin, (platform::Point{0.0, 0.0}));
  tracker->setHeading(180.0);
  controller->displayTimerTick();
  EXPECT_NE(view->superview(), nullptr) << "left on the overlay as it was";
}

TEST_F(PipelineTest, VisibilityFollowsTheSmoothedHeadingWithinOneScreenWidth) {
  // degreesPerScreen is 26.79 for the 375-point view.
  const auto ahead = annotationAt(towards(20.0, 0.01));
  const auto beside = annotationAt(towards(40.0, 0.02));
  const auto acrossNorth = annotationAt(towards(350.0, 0.03));
  controller->setAnnotations({ahead, beside, acrossNorth});
  const auto onOverlay = [&](const std::shared_ptr<ar::ARAnnotation>& a) {
    return a->annotationView()->superview() == controller->overlayView();
  };
  // One screen is 375 / 14 = 26.79 degrees. At heading 0: ahead is 20 away (shown), beside 40
  // (hidden), acrossNorth 10 across north (shown). At 30, acrossNorth is 40 away and hides; at 60,
  // ahead is 40 away while beside is 20.
  const struct {
    double heading;
    bool ahead, beside, acrossNorth;
  } steps[] = {
      {0.0, true, false, true},   {15.0, true, true, true},    {30.0, true, true, false},
      {60.0, false, true, false}, {90.0, false, false, false},
  };
  for (const auto& s : steps) {
    tracker->setHeading(s.heading);
    controller->displayTimerTick();
    EXPECT_EQ(onOverlay(ahead), s.ahead) << s.heading;
    EXPECT_EQ(onOverlay(beside), s.beside) << s.heading;
    EXPECT_EQ(onOverlay(acrossNorth), s.acrossNorth) << s.heading;
  }
}

TEST_F(PipelineTest, AnAnnotationAboveTheTopLevelNeverShows) {
  const auto annotation = annotationAt(towards(0.0, 0.01));
  controller->setAnnotations({annotation});
  // One level above the top, as for an annotation outside the active set; the tick must keep it
  // off the overlay whatever the heading.
  annotation->setVerticalLevel(controller->maxVerticalLevel() + 1);
  controller->displayTimerTick();
  EXPECT_EQ(annotation->annotationView()->superview(), nullptr);
}

TEST_F(PipelineTest, CrossingARegionBoundaryLaysTheViewsOutAgain) {
  dataSource->labelWidth = 200.0;
  const auto west = annotationAt(towards(350.0, 0.01));
  controller->setAnnotations({west});  // laid out with heading 0: shifted left
  ASSERT_NEAR(west->annotationView()->frame().x(), kWestShiftedX, 1e-9);
  tracker->setHeading(0.0);
  // The first tick at heading 0 records region 1, the region around north in which west-side
  // labels take the shifted place.
  controller->displayTimerTick();
  ASSERT_EQ(controller->previosRegion(), 1);
  const struct {
    double heading;
    int region;
    double x;
  } steps[] = {
      {30.0, 1, kWestShiftedX},  // same region: no new layout
      {45.0, 0, kWestPlainX},    // into the middle region
      {200.0, 0, kWestPlainX},   // still the middle
      {330.0, -1, kWestPlainX},  // near north from the west: the plain place
      {10.0, 1, kWestShiftedX},  // across north
  };
  // Regions as the steps trace: 0 up to 30 is 1, 45 and 200 are 0, 330 is −1, and 10 is 1 again;
  // only region 1 uses the shifted x, and a layout runs only when the region changes.
  for (const auto& s : steps) {
    tracker->setHeading(s.heading);
    controller->displayTimerTick();
    EXPECT_EQ(controller->previosRegion(), s.region) << s.heading;
    EXPECT_NEAR(west->annotationView()->frame().x(), s.x, 1e-9) << s.heading;
  }
}

TEST_F(ARViewTest, ARegionChangeWithoutViewsOnlyStoresTheRegion) {
  present();
  tracker->setHeading(10.0);
  // With no annotations, the region change still records region 1 for heading 10 but builds no
  // views.
  controller->displayTimerTick();
  EXPECT_EQ(controller->previosRegion(), 1);
  EXPECT_TRUE(controller->annotationViews().empty());
}

}  // namespace
