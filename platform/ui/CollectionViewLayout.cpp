/*
 * Gives lookup of prepared item frames, and the flow layout's prepare, which computes them.
 * prepare collects each item's size from a sizing delegate or from itemSize, then fills rows
 * greedily and stacks them downward section by section. Finally it records the content size.
 */
#include "platform/ui/CollectionViewLayout.h"

#include <algorithm>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"

namespace platform {

std::optional<Rect> CollectionViewLayout::frameForItem(const IndexPath& indexPath) const {
  auto it = frames_.find(indexPath);
  if (it == frames_.end()) return std::nullopt;
  return it->second;
}

void CollectionViewFlowLayout::prepare(CollectionView& collectionView) {
  frames_.clear();
  double width = collectionView.bounds().width();
  // The width available for items inside the section insets; never negative.
  double available = std::max(0.0, width - sectionInset.left - sectionInset.right);
  // Sizes are requested only when the delegate adopts the flow-layout delegate; otherwise every
  // item uses itemSize.
  auto sizer = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(collectionView.delegate());
  double y = 0.0;
  int sections = collectionView.numberOfSections();
  for (int section = 0; section < sections; ++section) {
    int count = collectionView.numberOfItemsInSection(section);
    std::vector<Size> sizes;
    for (int item = 0; item < count; ++item) {
      std::optional<Size> size;
      if (sizer) size = sizer->collectionViewLayoutSizeForItemAt(collectionView, *this, {section, item});
      sizes.push_back(size.value_or(itemSize));
    }
    y += sectionInset.top;
    std::optional<double> fullRowSpacing;
    int first = 0;
    while (first < count) {
      int last = first;  // one past the row's last item
      double used = 0.0;
      while (last < count) {
        double next = used + (last > first ? minimumInteritemSpacing : 0.0) + sizes[last].width;
        // The first item of a row is always taken, even when it is wider than the available width,
        // so every row holds at least one item and the loop moves forward.
        if (last > first && next > available) break;
        used = next;
        ++last;
      }
      int n = last - first;
      double itemsWidth = 0.0;
      double rowHeight = 0.0;
      for (int i = first; i < last; ++i) {
        itemsWidth += sizes[i].width;
        rowHeight = std::max(rowHeight, sizes[i].height);
      }
      double spacing = minimumInteritemSpacing;
      // Full rows are spread across the width. For example, available 300 with items 80 wide and
      // spacing 10: a fourth item would need 350, so the row holds three items, and the spacing
      // becomes (300 - 240) / 2 = 30. The last row reuses 30, or uses the minimum spacing when its
      // section has only one row.
      if (last < count && n > 1) {
        spacing = (available - itemsWidth) / (n - 1);
        fullRowSpacing = spacing;
      } else if (fullRowSpacing) {
        spacing = *fullRowSpacing;
      }
      double x = sectionInset.left;
      for (int i = first; i < last; ++i) {
        // Items shorter than their row are centred vertically: in a row 60 high, an item 40 high
        // is offset by 10.
        frames_[{section, i}] = Rect(x, y + (rowHeight - sizes[i].height) * 0.5, sizes[i].width, sizes[i].height);
        x += sizes[i].width + spacing;
      }
      y += rowHeight;
      first = last;
      // Line spacing is added only between rows, not after a section's last row.
      if (first < count) y += minimumLineSpacing;
    }
    y += sectionInset.bottom;
  }
  contentSize_ = {width, y};
}

}  // namespace platform
