#pragma once

#include <string>
#include <string_view>

namespace app {

// `text` with the value of every "key" URL parameter left out ("…&key=" stays,
// what followed it up to the next "&", quote, space, comma or brace goes),
// and with any other occurrence of `key` removed as well. For console lines
// that may carry a request URL.
std::string withoutKeyValue(std::string text, std::string_view key);

}  // namespace app
