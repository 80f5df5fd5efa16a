#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/places/CategoryTable.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace app {

// The first screen: a grid of the place categories. Choosing one keeps its
// key and title and opens the map screen ("mapView"), which receives both.
// The main interface file makes it the grid's data source and delegate.
class HomeViewController : public platform::ViewController,
                           public platform::CollectionViewDataSource,
                           public platform::CollectionViewDelegateFlowLayout {
 public:
  HomeViewController() = default;
  explicit HomeViewController(platform::Decoder& decoder) : ViewController(decoder) {}

  void viewDidLoad() override;
  void didReceiveMemoryWarning() override { ViewController::didReceiveMemoryWarning(); }
  // Rounds and colours the grid and gives it its flow layout.
  void configureUIs();

  int collectionViewNumberOfItemsInSection(platform::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::CollectionViewCell> collectionViewCellForItemAt(
      platform::CollectionView& collectionView, const platform::IndexPath& indexPath) override;
  // A square of (main screen width - 70) / n points: n is 4 in a landscape
  // interface and 3 otherwise.
  std::optional<platform::Size> collectionViewLayoutSizeForItemAt(platform::CollectionView& collectionView,
                                                                  platform::CollectionViewLayout& layout,
                                                                  const platform::IndexPath& indexPath) override;
  void collectionViewDidSelectItemAt(platform::CollectionView& collectionView,
                                     const platform::IndexPath& indexPath) override;
  // Hands the chosen key and title to a map screen.
  void prepareForSegue(platform::StoryboardSegue& segue, platform::Object* sender) override;

  void outlets(platform::OutletTable& table) override;

  std::weak_ptr<platform::CollectionView> collectionView;
  CategoryTable dataArr = placeCategories();
  std::vector<std::string> dictKeys;
  static constexpr double sectionInset = 10.0;
  static constexpr double minimumCellSpacing = 10.0;
  std::string searchKey;
  std::string searchName;
};

}  // namespace app
