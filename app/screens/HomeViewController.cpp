/*
 * Runs the home grid of categories. viewDidLoad copies the keys of dataArr into dictKeys, which
 * fix the number and order of items, and styles the grid with a flow layout. The data source and
 * delegate methods look up dictKeys by row: they fill each cell with that key's title and image,
 * and on selection keep the key and title and perform the "mapView" segue. prepareForSegue then
 * hands both to the map screen.
 */
#include "app/screens/HomeViewController.h"

#include "app/screens/HomeCell.h"
#include "app/screens/ViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/OutletTable.h"
#include "platform/ui/Screen.h"

namespace app {

namespace {
constexpr const char* kCellIdentifier = "Cell";
constexpr const char* kMapSegue = "mapView";
constexpr double kGridCornerRadius = 5.0;
constexpr int kGridGrey = 252;
}  // namespace

void HomeViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Item count and order come from this copy, taken once; titles are still read from dataArr when
  // each cell is filled.
  dictKeys = dataArr.keys();
  configureUIs();
}

void HomeViewController::configureUIs() {
  auto grid = collectionView.lock();
  // Without the grid outlet there is neither styling nor a flow layout.
  if (!grid) return;
  grid->layer()->setCornerRadius(kGridCornerRadius);
  grid->setBackgroundColor(platform::Color::fromBytes(kGridGrey, kGridGrey, kGridGrey));
  // The platform's containers never add bar insets to a screen's scroll
  // views, so there is nothing to switch off for the navigation bar.
  auto layout = std::make_shared<platform::CollectionViewFlowLayout>();
  layout->sectionInset = {sectionInset, sectionInset, sectionInset, sectionInset};
  layout->minimumInteritemSpacing = minimumCellSpacing;
  // Rows stand 10 points further apart than items within a row; a spacing of 10 gives 10 between
  // items and 20 between rows.
  layout->minimumLineSpacing = minimumCellSpacing + 10.0;
  grid->setCollectionViewLayout(std::move(layout));
}

int HomeViewController::collectionViewNumberOfItemsInSection(platform::CollectionView&, int) {
  return static_cast<int>(dictKeys.size());
}

std::shared_ptr<platform::CollectionViewCell> HomeViewController::collectionViewCellForItemAt(
    platform::CollectionView& grid, const platform::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<HomeCell>(grid.dequeueReusableCell(kCellIdentifier, indexPath));
  // A row out of range, or a cell that is not a HomeCell, is returned unfilled (a failed cast
  // returns null).
  if (!cell || indexPath.row() < 0 || static_cast<std::size_t>(indexPath.row()) >= dictKeys.size()) return cell;
  const std::string& key = dictKeys[indexPath.row()];
  if (auto title = cell->lblTitle.lock()) title->setText(dataArr[key]);
  // The icon is the image named by the category key itself.
  if (auto icon = cell->imgIcon.lock()) icon->setImage(platform::Image::named(key));
  return cell;
}

std::optional<platform::Size> HomeViewController::collectionViewLayoutSizeForItemAt(platform::CollectionView&,
                                                                                    platform::CollectionViewLayout&,
                                                                                    const platform::IndexPath&) {
  // Three spacings come off in both orientations, as the grid was drawn up.
  const double width = platform::Screen::main().bounds().width();
  const int columns = platform::isLandscape(platform::Application::shared().statusBarOrientation()) ? 4 : 3;
  // The screen's width is used, not the grid's. For example, a width of 375 with an inset of 10
  // and a spacing of 10 in portrait gives (375 − 20 − 20 − 30) / 3 ≈ 101.7 points a side.
  const double side = (width - 20.0 - 2.0 * sectionInset - 3.0 * minimumCellSpacing) / columns;
  return platform::Size{side, side};
}

void HomeViewController::collectionViewDidSelectItemAt(platform::CollectionView&,
                                                       const platform::IndexPath& indexPath) {
  // A selection out of range is ignored, and no segue runs.
  if (indexPath.row() < 0 || static_cast<std::size_t>(indexPath.row()) >= dictKeys.size()) return;
  searchKey = dictKeys[indexPath.row()];
  // A key without a title gives an empty searchName.
  searchName = dataArr[searchKey].value_or("");
  performSegue(kMapSegue, nullptr);
}

void HomeViewController::prepareForSegue(platform::StoryboardSegue& segue, platform::Object*) {
  auto map = std::dynamic_pointer_cast<app::ViewController>(segue.destination);
  // A segue to any other kind of screen passes nothing on.
  if (!map) return;
  map->searchKey = searchKey;
  map->searchName = searchName;
}

void HomeViewController::outlets(platform::OutletTable& table) {
  ViewController::outlets(table);
  table.add("collectionView", collectionView);
}

}  // namespace app
