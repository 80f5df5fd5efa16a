/*
 * Checks the collection view with a flow layout: where items fall in a three-column grid of
 * squares, and that only cells in view exist and are reused while scrolling. It also checks that a
 * tap selects, a drag scrolls, and the data source and delegate are held weakly. A Grid object
 * acts as both data source and flow-layout delegate. makeGrid wires it into a view inside a 375 x
 * 667 window and lays the view out before returning it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::CollectionView;
using platform::CollectionViewCell;
using platform::IndexPath;
using platform::Object;
using platform::Rect;
using platform::Size;

// Twelve square items whose side is (screen width - 70) / 3, as the category grid sizes them.
class Grid : public platform::CollectionViewDataSource, public platform::CollectionViewDelegateFlowLayout {
 public:
  // For a width of 375 the side is (375 - 70) / 3 = 305 / 3, about 101.67.
  explicit Grid(double screenWidth, int count = 12) : side((screenWidth - 70.0) / 3.0), count_(count) {}
  int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return count_; }
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAt(CollectionView& view,
                                                                  const IndexPath& indexPath) override {
    // Counted so a test can tell how many cells were asked for.
    ++cellRequests;
    auto cell = view.dequeueReusableCell("Cell", indexPath);
    // The tag records the item, so a reused cell can be checked to show its new item; dequeue
    // gives null for an identifier never registered.
    if (cell) cell->setTag(indexPath.item);
    return cell;
  }
  std::optional<Size> collectionViewLayoutSizeForItemAt(CollectionView&, platform::CollectionViewLayout&,
                                                        const IndexPath&) override {
    return Size{side, side};
  }
  void collectionViewDidSelectItemAt(CollectionView&, const IndexPath& indexPath) override {
    selected.push_back(indexPath.item);
  }

  double side;
  int cellRequests = 0;
  std::vector<int> selected;

 private:
  int count_;
};

class CollectionViewTest : public testing_support::ManualTimeTest {
 protected:
  // Insets are 10, spacing between items is 10, and spacing between rows is 20. layoutIfNeeded
  // runs the layout so item frames and visible cells exist on return.
  std::shared_ptr<CollectionView> makeGrid(double width, double height, const std::shared_ptr<Grid>& grid) {
    auto view = Object::make<CollectionView>(Rect{0, 0, width, height});
    auto flow = std::make_shared<platform::CollectionViewFlowLayout>();
    flow->sectionInset = {10, 10, 10, 10};
    flow->minimumInteritemSpacing = 10;
    flow->minimumLineSpacing = 20;
    view->setCollectionViewLayout(flow);
    view->registerClass<CollectionViewCell>("Cell");
    view->setDataSource(grid);
    view->setDelegate(grid);
    // Touches sent to the window reach the view only once it is in the window.
    window->addSubview(view);
    view->layoutIfNeeded();
    return view;
  }
  std::shared_ptr<platform::Window> window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
};

TEST_F(CollectionViewTest, FlowLayoutPlacesThreeSquaresPerRowOnA375PointScreen) {
  auto grid = std::make_shared<Grid>(375);
  auto view = makeGrid(375, 667, grid);
  const double side = 305.0 / 3.0;              // 101.666...
  const double gap = (355.0 - 3 * side) / 2.0;  // the rows are spread over the inset width: 25
  const auto& frames = view->collectionViewLayout()->itemFrames();
  ASSERT_EQ(frames.size(), 12u);
  for (int item = 0; item < 12; ++item) {
    Rect frame = frames.at({0, item});
    int row = item / 3;
    int column = item % 3;
    // Rows start at the top inset and step by a side plus the 20 line spacing; columns step by a
    // side plus the 25 gap.
    EXPECT_NEAR(frame.x(), 10 + column * (side + gap), 1e-9) << item;
    EXPECT_NEAR(frame.y(), 10 + row * (side + 20), 1e-9) << item;
    EXPECT_NEAR(frame.width(), side, 1e-9);
    EXPECT_NEAR(frame.height(), side, 1e-9);
  }
  // Two insets, four rows of a side each and three row gaps: 10 + 406.67 + 60 + 10 = 486.67.
  EXPECT_NEAR(view->contentSize().height, 10 + 4 * side + 3 * 20 + 10, 1e-9);
}

TEST_F(CollectionViewTest, LastRowKeepsTheColumnsOfTheRowsAbove) {
  auto grid = std::make_shared<Grid>(375, 5);
  auto view = makeGrid(375, 667, grid);
  const auto& frames = view->collectionViewLayout()->itemFrames();
  // Five items make a row of three and a row of two, and the two items of the last row must sit
  // under the first and second columns.
  EXPECT_NEAR(frames.at({0, 3}).x(), frames.at({0, 0}).x(), 1e-9);
  EXPECT_NEAR(frames.at({0, 4}).x(), frames.at({0, 1}).x(), 1e-9);
}

TEST_F(CollectionViewTest, OnlyVisibleCellsExistAndScrolledOutCellsAreReused) {
  auto grid = std::make_shared<Grid>(375, 30);
  // The third row begins at 10 + 2 × (101.67 + 20) = 253.3, which is past 250, so only rows 0 and
  // 1 are in view: six cells.
  auto view = makeGrid(375, 250, grid);  // two rows in view
  EXPECT_EQ(view->visibleCells().size(), 6u);
  int made = grid->cellRequests;
  std::vector<CollectionViewCell*> before;
  for (const auto& cell : view->visibleCells()) before.push_back(cell.get());

  // An offset of 243.3 brings rows 2 and 3, items 6 to 11, into view. Row 2 starts at 253.3 and
  // row 4 at 496.7, past the bottom edge at 493.3.
  view->setContentOffset({0, 2 * (grid->side + 20)});  // two rows further down
  EXPECT_EQ(view->visibleCells().size(), 6u);
  ASSERT_TRUE(view->cellForItemAt({0, 6}));
  EXPECT_EQ(view->cellForItemAt({0, 6})->tag(), 6);
  EXPECT_FALSE(view->cellForItemAt({0, 0}));
  for (const auto& cell : view->visibleCells()) {
    // Every cell now shown must be one of the six made before, which shows that scrolled-out cells
    // were reused rather than new ones made.
    EXPECT_NE(std::find(before.begin(), before.end(), cell.get()), before.end()) << "a new cell was made";
  }
  // The data source was asked once for each of the six newly shown items.
  EXPECT_EQ(grid->cellRequests, made + 6);

  view->setContentOffset({0, 1e6});  // clamped to the end of the content
  // The offset is clamped to the content height less the view height.
  EXPECT_NEAR(view->contentOffset().y, view->contentSize().height - 250, 1e-9);
  // An identifier that was never registered gives no cell.
  EXPECT_EQ(view->dequeueReusableCell("Unknown", {0, 0}), nullptr);
}

TEST_F(CollectionViewTest, TapSelectsTheItemAndDragScrolls) {
  auto grid = std::make_shared<Grid>(375, 30);
  auto view = makeGrid(375, 250, grid);
  // The centre of the second item's frame is the tap point; the view sits at the window's origin,
  // so the two share coordinates.
  Rect second = view->collectionViewLayout()->frameForItem({0, 1}).value();
  window->sendTouch(platform::TouchPhase::began, second.center(), 0.0);
  window->sendTouch(platform::TouchPhase::ended, second.center(), 0.1);
  EXPECT_EQ(grid->selected, (std::vector<int>{1}));

  window->sendTouch(platform::TouchPhase::began, {100, 200}, 1.0);
  window->sendTouch(platform::TouchPhase::moved, {100, 150}, 1.1);
  window->sendTouch(platform::TouchPhase::moved, {100, 120}, 1.2);
  window->sendTouch(platform::TouchPhase::ended, {100, 120}, 1.3);
  // The finger moved up 80 points, from 200 to 120, so the content offset grew by 80.
  EXPECT_EQ(view->contentOffset().y, 80);
  EXPECT_EQ(grid->selected.size(), 1u);  // a drag selects nothing
}

TEST_F(CollectionViewTest, DataSourceAndDelegateAreHeldWeakly) {
  auto grid = std::make_shared<Grid>(375);
  auto view = makeGrid(375, 667, grid);
  // Once the only strong reference to grid is dropped, the view has no data source, and reloading
  // then gives no cells.
  grid.reset();
  EXPECT_EQ(view->dataSource(), nullptr);
  view->reloadData();
  view->layoutIfNeeded();
  EXPECT_EQ(view->visibleCells().size(), 0u);
}

}  // namespace
