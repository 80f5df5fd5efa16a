#pragma once

#include <cstddef>
#include <cstring>

#include "platform/ui/Image.h"

namespace testing_support {

// The two pictures have the same size and the same pixels (row padding
// aside).
inline bool samePixels(const platform::Image& a, const platform::Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  const auto rowBytes = static_cast<std::size_t>(a.pixelWidth()) * 4;
  for (std::size_t y = 0; y < static_cast<std::size_t>(a.pixelHeight()); ++y) {
    const auto* rowA = a.data() + y * static_cast<std::size_t>(a.stride());
    const auto* rowB = b.data() + y * static_cast<std::size_t>(b.stride());
    if (std::memcmp(rowA, rowB, rowBytes) != 0) return false;
  }
  return true;
}

}  // namespace testing_support
