#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"

namespace platform {

class CollectionView;
class CollectionViewCell;

// Supplies a collection view's items and cells. Held without ownership.
class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;

  virtual int collectionViewNumberOfItemsInSection(CollectionView& collectionView, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAt(CollectionView& collectionView,
                                                                          const IndexPath& indexPath) = 0;
  // One section unless answered otherwise.
  virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
};

}  // namespace platform
