#pragma once

#include "platform/ui/CollectionViewLayout.h"

namespace platform {

// Rows of items, left to right, top to bottom, scrolling vertically. Each
// section is inset by sectionInset; a row takes as many items as fit with at
// least minimumInteritemSpacing between them, and its items are spread so the
// row spans the inset width (a section's last row keeps the spacing of the
// rows above it, so columns line up); rows are minimumLineSpacing apart and
// their items centred vertically.
class CollectionViewFlowLayout : public CollectionViewLayout {
 public:
  Size itemSize{50.0, 50.0};
  EdgeInsets sectionInset;
  double minimumInteritemSpacing = 10.0;
  double minimumLineSpacing = 10.0;

  void prepare(CollectionView& collectionView) override;
};

}  // namespace platform
