#pragma once

namespace platform {

// Where text wraps onto the next line. Either way, text cut off at the last
// line that shows ends in "…".
enum class LineBreakMode {
  wordWrap = 0,  // between words; within a word only when it is wider than the line
  charWrap = 1,  // between any two characters (addresses and other long unbroken texts)
};

}  // namespace platform
