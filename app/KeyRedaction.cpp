/*
 * Strips the value of each "key=" URL parameter from a text, then removes every plain occurrence
 * of the key itself.
 */
#include "app/KeyRedaction.h"

namespace app {

std::string withoutKeyValue(std::string text, std::string_view key) {
  static constexpr std::string_view kParameter = "key=";
  static constexpr std::string_view kValueEnd = "&#\"' ,}\n\t";
  for (std::size_t at = text.find(kParameter); at != std::string::npos; at = text.find(kParameter, at + 1)) {
    // Only a "key=" right after "?" or "&" is a parameter, so "monkey=1" is left alone.
    if (at == 0 || (text[at - 1] != '?' && text[at - 1] != '&')) continue;
    const std::size_t valueStart = at + kParameter.size();
    std::size_t valueEnd = text.find_first_of(kValueEnd, valueStart);
    if (valueEnd == std::string::npos) valueEnd = text.size();
    text.erase(valueStart, valueEnd - valueStart);
  }
  if (!key.empty()) {
    // The search resumes where the copy was erased, because the following text now starts there.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) text.erase(at, key.size());
  }
  return text;
}

}  // namespace app
