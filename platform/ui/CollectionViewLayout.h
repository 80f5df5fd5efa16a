#pragma once

#include <map>
#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace platform {

class CollectionView;

// Places the items of a collection view in its content area.
class CollectionViewLayout {
 public:
  virtual ~CollectionViewLayout() = default;

  // Computes every item's frame for the collection view's current size and data.
  virtual void prepare(CollectionView& collectionView) = 0;
  Size contentSize() const { return contentSize_; }
  const std::map<IndexPath, Rect>& itemFrames() const { return frames_; }
  std::optional<Rect> frameForItem(const IndexPath& indexPath) const;

 protected:
  Size contentSize_;
  std::map<IndexPath, Rect> frames_;
};

}  // namespace platform
