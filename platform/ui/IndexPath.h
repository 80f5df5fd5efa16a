#pragma once

#include <compare>

namespace platform {

// An item of a collection view by section and position in the section.
struct IndexPath {
  int section = 0;
  int item = 0;

  int row() const { return item; }
  auto operator<=>(const IndexPath&) const = default;
};

}  // namespace platform
