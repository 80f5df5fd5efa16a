#pragma once

namespace platform {

// Bits of a view's autoresizing mask: which of its margins and sizes follow a
// change of its parent's size. The values are the platform's.
struct Autoresizing {
  static constexpr unsigned none = 0;
  static constexpr unsigned flexibleLeftMargin = 1;
  static constexpr unsigned flexibleWidth = 2;
  static constexpr unsigned flexibleRightMargin = 4;
  static constexpr unsigned flexibleTopMargin = 8;
  static constexpr unsigned flexibleHeight = 16;
  static constexpr unsigned flexibleBottomMargin = 32;
};

}  // namespace platform
