#pragma once

#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace platform {

class CollectionView;
class CollectionViewLayout;

// Told when the user chooses an item. Held without ownership.
class CollectionViewDelegate {
 public:
  virtual ~CollectionViewDelegate() = default;
  virtual void collectionViewDidSelectItemAt(CollectionView&, const IndexPath&) {}
};

// A delegate that may also size the items of a flow layout. Adopt this one
// alone (it includes the plain delegate).
class CollectionViewDelegateFlowLayout : public virtual CollectionViewDelegate {
 public:
  // The size of one item; the layout's itemSize when not answered.
  virtual std::optional<Size> collectionViewLayoutSizeForItemAt(CollectionView&, CollectionViewLayout&,
                                                                const IndexPath&) {
    return std::nullopt;
  }
};

}  // namespace platform
