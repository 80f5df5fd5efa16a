/*
 * Looks up category titles in a small ordered table and defines the app's table of place
 * categories.
 */
#include "app/places/CategoryTable.h"

namespace app {

std::optional<std::string> CategoryTable::operator[](const std::string& key) const {
  // A linear scan in definition order; if a key is duplicated, the first entry's title wins.
  for (const auto& [entryKey, title] : entries_) {
    if (entryKey == key) return title;
  }
  return std::nullopt;
}

std::vector<std::string> CategoryTable::keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

const CategoryTable& placeCategories() {
  // Built once on the first call; every later call returns the same table.
  static const CategoryTable table{
      {"cafe", "Cafe"},
      {"hospital", "Hospital"},
      {"supermarket", "Super Market"},
      {"school", "School"},
      {"amusement_park", "Amusement Park"},
      {"bank", "Banks"},
      {"pharmacy", "Pharmacy"},
      {"restaurant", "Restaurants"},
      {"bicycle_store", "Bicycle Store"},
      {"bus_station", "Bus Station"},
      {"car_rental", "Car Rental"},
      {"gas_station", "Gas Station"},
  };
  return table;
}

}  // namespace app
