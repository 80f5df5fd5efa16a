#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

namespace platform {

class CollectionViewDataSource;
class CollectionViewDelegate;

// A scrolling grid of cells placed by a layout (a flow layout by default).
// Only the cells of items in view exist; a cell that scrolls out goes back to
// the pool of its identifier, and dequeueReusableCell hands it out again.
// A drag scrolls vertically; a tap on a cell selects its item.
class CollectionView : public View {
 public:
  explicit CollectionView(const Rect& frame = {});
  // Reads the flow layout's itemSize, sectionInset, minimumInteritemSpacing and minimumLineSpacing.
  explicit CollectionView(Decoder& decoder);

  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
  // Cells of `identifier` are made by `factory` (the interface file's prototypes register this way).
  void registerCell(const std::string& identifier, CellFactory factory);
  template <class T>
  void registerClass(const std::string& identifier) {
    registerCell(identifier, [] { return Object::make<T>(); });
  }
  // A cell of `identifier` from the pool, or a new one; null for an unknown identifier.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);

  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
  std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
  const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);

  // Asks the data source again at the next layout pass.
  void reloadData();
  int numberOfSections() const;
  int numberOfItemsInSection(int section) const;
  std::shared_ptr<CollectionViewCell> cellForItemAt(const IndexPath& indexPath) const;
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
  // The item under `point` in content coordinates.
  std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
  Size contentSize() const { return layout_->contentSize(); }
  Point contentOffset() const { return bounds().origin; }
  // Clamped to the content: from 0 to content height less view height.
  void setContentOffset(Point offset);

  void layoutSubviews() override;
  void outlets(OutletTable& table) override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  void updateVisibleCells();
  void enqueue(const std::shared_ptr<CollectionViewCell>& cell);

  std::shared_ptr<CollectionViewLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> delegate_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  bool needsReload_ = true;
  Size laidOutSize_;
  Point dragStart_;
  Point offsetAtDragStart_;
  bool dragging_ = false;
};

}  // namespace platform
