/*
 * Shows the cells of a data source's items, placed by a layout, inside bounds whose origin is the
 * scroll offset. reloadData and size changes only mark the view for a full pass. The next
 * layoutSubviews returns every visible cell to its pool, has the layout prepare frames by asking
 * the data source and delegate, and then fills the view. Scrolling only changes the bounds origin
 * and re-runs updateVisibleCells, which pools cells that have left view and asks the data source
 * for items that have come into view; the data source normally answers through
 * dequeueReusableCell. Touches either drag the content or, if they never pass the threshold,
 * select the item under the release point.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Decoder.h"
#include "platform/ui/OutletTable.h"

namespace platform {
namespace {
// How far a touch must move from where it began, in window units, before it counts as a drag
// instead of a tap.
constexpr double kDragThreshold = 5.0;
}

CollectionView::CollectionView(const Rect& frame) : View(frame), layout_(std::make_shared<CollectionViewFlowLayout>()) {
  setClipsToBounds(true);
}

CollectionView::CollectionView(Decoder& decoder) : View(decoder) {
  auto flow = std::make_shared<CollectionViewFlowLayout>();
  // Each flow property is set only when its key is present; absent keys keep the flow layout's
  // defaults.
  if (auto size = decoder.decodeSize("itemSize")) flow->itemSize = *size;
  if (auto insets = decoder.decodeInsets("sectionInset")) flow->sectionInset = *insets;
  if (auto spacing = decoder.decodeDouble("minimumInteritemSpacing")) flow->minimumInteritemSpacing = *spacing;
  if (auto spacing = decoder.decodeDouble("minimumLineSpacing")) flow->minimumLineSpacing = *spacing;
  layout_ = flow;
  // Clipping is turned on only when the item has no clipsToBounds key, so a value given in the
  // file is left as it is.
  if (!decoder.contains("clipsToBounds")) setClipsToBounds(true);
}

void CollectionView::outlets(OutletTable& table) {
  View::outlets(table);
  // The data source and delegate are added as named outlets after the view's own outlets.
  table.add("dataSource", dataSource_);
  table.add("delegate", delegate_);
}

void CollectionView::registerCell(const std::string& identifier, CellFactory factory) {
  // Registering the same identifier again replaces the factory; cells already pooled under it stay
  // in the pool.
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&) {
  // operator[] creates an empty pool for an identifier not seen before.
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    // Only cells taken from the pool are prepared for reuse; freshly made cells are returned as
    // the factory built them.
    cell->prepareForReuse();
    return cell;
  }
  auto factory = factories_.find(identifier);
  if (factory == factories_.end()) return nullptr;
  auto cell = factory->second();
  // The identifier is stamped on new cells only, because pooled cells already carry theirs;
  // enqueue uses it to send each cell back to the same pool.
  if (cell) cell->reuseIdentifier_ = identifier;
  return cell;
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // A new data source changes the items, so the whole layout is redone on the next pass.
  reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  // The flow layout may get item sizes from the delegate, so changing the delegate also forces a
  // full relayout.
  reloadData();
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
  // A null layout or the layout already in use is ignored, and no reload is scheduled.
  if (!layout || layout == layout_) return;
  layout_ = std::move(layout);
  reloadData();
}

void CollectionView::reloadData() {
  needsReload_ = true;
  setNeedsLayout();
}

int CollectionView::numberOfSections() const {
  auto source = dataSource();
  // The data source takes a non-const view, hence the cast. With no data source, the view has zero
  // sections.
  return source ? source->numberOfSectionsInCollectionView(const_cast<CollectionView&>(*this)) : 0;
}

int CollectionView::numberOfItemsInSection(int section) const {
  auto source = dataSource();
  return source ? source->collectionViewNumberOfItemsInSection(const_cast<CollectionView&>(*this), section) : 0;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAt(const IndexPath& indexPath) const {
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  std::vector<std::shared_ptr<CollectionViewCell>> cells;
  for (const auto& [indexPath, cell] : visible_) cells.push_back(cell);
  return cells;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const {
  // Scans the frames in index-path order and returns the first frame that contains the point.
  for (const auto& [indexPath, frame] : layout_->itemFrames()) {
    if (frame.contains(point)) return indexPath;
  }
  return std::nullopt;
}

void CollectionView::setContentOffset(Point offset) {
  // For example, content 800 high in a view 300 high allows offsets 0 to 500, so 600 becomes 500
  // and -20 becomes 0. Content shorter than the view gives a maximum of 0. The horizontal offset
  // is always 0.
  double maxY = std::max(0.0, contentSize().height - bounds().height());
  Point clamped{0.0, std::clamp(offset.y, 0.0, maxY)};
  if (clamped == contentOffset()) return;
  setBounds({clamped, bounds().size});
  updateVisibleCells();
}

void CollectionView::enqueue(const std::shared_ptr<CollectionViewCell>& cell) {
  // A cell leaves the view before it is pooled; the pool keeps it alive until it is dequeued
  // again.
  cell->removeFromSuperview();
  pool_[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::layoutSubviews() {
  // The layout is prepared again only when a reload is pending or the size has changed since the
  // last prepare. All cells are pooled first, because their index paths may no longer match the
  // new data.
  if (needsReload_ || laidOutSize_ != bounds().size) {
    needsReload_ = false;
    laidOutSize_ = bounds().size;
    for (const auto& [indexPath, cell] : visible_) enqueue(cell);
    visible_.clear();
    layout_->prepare(*this);
  }
  updateVisibleCells();
}

void CollectionView::updateVisibleCells() {
  Rect visibleRect = bounds();
  // First pass: each cell whose item no longer has a frame, or whose frame is out of view, goes
  // back to its pool. erase returns the next iterator.
  for (auto it = visible_.begin(); it != visible_.end();) {
    auto frame = layout_->frameForItem(it->first);
    if (!frame || !frame->intersects(visibleRect)) {
      enqueue(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  auto source = dataSource();
  if (!source) return;
  // Second pass: cells are requested only for items in view that have none yet. A null answer is
  // skipped, and that item is asked for again on the next update.
  for (const auto& [indexPath, frame] : layout_->itemFrames()) {
    if (!frame.intersects(visibleRect) || visible_.count(indexPath) != 0) continue;
    auto cell = source->collectionViewCellForItemAt(*this, indexPath);
    if (!cell) continue;
    cell->setFrame(frame);
    addSubview(cell);
    visible_[indexPath] = cell;
  }
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event*) {
  if (touches.empty()) return;
  // The start point is taken in window coordinates so that moving the bounds while scrolling does
  // not shift the reference point.
  dragStart_ = touches.front()->locationInWindow;
  offsetAtDragStart_ = contentOffset();
  dragging_ = false;
}

void CollectionView::touchesMoved(const TouchSet& touches, const Event*) {
  if (touches.empty()) return;
  Point p = touches.front()->locationInWindow;
  double dy = p.y - dragStart_.y;
  // Once the threshold is passed, the drag lasts until the touch ends or is cancelled. A move of
  // (3, 4) is exactly 5 and does not start a drag.
  if (!dragging_ && std::hypot(p.x - dragStart_.x, dy) > kDragThreshold) dragging_ = true;
  // Content follows the finger: moving it 40 down lowers the offset by 40 from where the drag
  // began.
  if (dragging_) setContentOffset({0.0, offsetAtDragStart_.y - dy});
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event*) {
  // A touch that dragged ends without selecting anything.
  if (touches.empty() || dragging_) {
    dragging_ = false;
    return;
  }
  // The location is in this view's coordinates, which include the scroll offset, so it can be
  // compared with the layout's item frames.
  auto indexPath = indexPathForItemAtPoint(touches.front()->locationInView(this));
  auto target = delegate();
  if (indexPath && target) target->collectionViewDidSelectItemAt(*this, *indexPath);
}

void CollectionView::touchesCancelled(const TouchSet&, const Event*) {
  dragging_ = false;
}

}  // namespace platform
