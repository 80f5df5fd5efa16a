#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The marks of directional isolates in UTF-8: U+2066 (left-to-right isolate),
// U+2067 (right-to-left isolate), U+2068 (first-strong isolate) open one and
// U+2069 (pop directional isolate) closes it. Each is E2 81 followed by A6 to
// A9, and shows nothing.
namespace isolates {

inline constexpr std::string_view kLead = "\xE2\x81";  // the bytes every mark starts with
inline constexpr std::string_view kFirstStrong = "\xE2\x81\xA8";
inline constexpr std::string_view kPop = "\xE2\x81\xA9";
inline constexpr std::size_t kMarkSize = 3;

enum class Mark { none, opening, closing };

// The mark that starts at byte `at` of `text`, if one does.
constexpr Mark markAt(std::string_view text, std::size_t at) {
  if (at + kMarkSize > text.size() || text.substr(at, kLead.size()) != kLead) return Mark::none;
  const auto last = static_cast<unsigned char>(text[at + 2]);
  if (last >= 0xA6 && last <= 0xA8) return Mark::opening;
  return last == 0xA9 ? Mark::closing : Mark::none;
}

}  // namespace isolates
}  // namespace platform
