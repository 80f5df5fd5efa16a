#include "app/screens/IsolatedText.h"

namespace app {
namespace {

// U+2066 to U+2069 in UTF-8: E2 81 A6 (left-to-right isolate), A7 (right-to-left
// isolate), A8 (first-strong isolate), A9 (pop directional isolate).
constexpr std::string_view kIsolateLead = "\xE2\x81";
constexpr std::string_view kFirstStrongIsolate = "\xE2\x81\xA8";
constexpr std::string_view kPopDirectionalIsolate = "\xE2\x81\xA9";

}  // namespace

std::string isolated(std::string_view text) {
  std::string shown;
  shown.reserve(text.size() + 2 * kFirstStrongIsolate.size());
  shown.append(kFirstStrongIsolate);
  std::size_t open = 0;
  std::size_t copied = 0;
  for (std::size_t at = text.find(kIsolateLead); at != std::string_view::npos && at + 2 < text.size();
       at = text.find(kIsolateLead, at + 2)) {
    const auto last = static_cast<unsigned char>(text[at + 2]);
    if (last >= 0xA6 && last <= 0xA8) {
      ++open;
    } else if (last == 0xA9) {
      if (open > 0) {
        --open;
      } else {
        shown.append(text.substr(copied, at - copied));
        copied = at + 3;
      }
    }
  }
  shown.append(text.substr(copied));
  for (; open > 0; --open) shown.append(kPopDirectionalIsolate);
  shown.append(kPopDirectionalIsolate);
  return shown;
}

}  // namespace app
