#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletTable.h"

namespace app {

// One category of the home grid: its title and icon, laid out in the main
// interface file under the reuse identifier "Cell".
class HomeCell : public platform::CollectionViewCell {
 public:
  using CollectionViewCell::CollectionViewCell;

  void outlets(platform::OutletTable& table) override {
    CollectionViewCell::outlets(table);
    table.add("lblTitle", lblTitle);
    table.add("imgIcon", imgIcon);
  }

  std::weak_ptr<platform::Label> lblTitle;
  std::weak_ptr<platform::ImageView> imgIcon;
};

}  // namespace app
