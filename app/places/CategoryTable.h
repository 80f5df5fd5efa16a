#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Category keys to titles, in the order of definition; a key's lookup gives
// its title.
class CategoryTable {
 public:
  using Entry = std::pair<std::string, std::string>;

  CategoryTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  // The title of `key`, absent when the table has no such key.
  std::optional<std::string> operator[](const std::string& key) const;
  std::vector<std::string> keys() const;
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

// The twelve place categories of the home grid, key to title.
const CategoryTable& placeCategories();

}  // namespace app
