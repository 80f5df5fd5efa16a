#pragma once

#include <string>

#include "platform/ui/View.h"

namespace platform {

// A cell of a collection view; cells are reused by their identifier.
class CollectionViewCell : public View {
 public:
  using View::View;

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Called before the cell is handed out again; the base does nothing.
  virtual void prepareForReuse() {}

 private:
  friend class CollectionView;
  std::string reuseIdentifier_;
};

}  // namespace platform
