#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

// `text` with every occurrence of `key` removed, including occurrences that a
// removal would make by joining what stood around it. Linear in the text's
// length, whatever it holds.
std::string withoutKey(std::string text, std::string_view key);

// `text` with the value of every "key" URL parameter left out ("…&key=" stays,
// what followed it up to the next "&", quote, space, comma or brace goes),
// and with `key` removed as withoutKey() does. For console lines that may
// carry a request URL.
std::string withoutKeyValue(std::string text, std::string_view key);

// `value` with `key` removed from every string and member name, so that its
// text is still JSON and holds no occurrence of `key`.
nlohmann::json withoutKey(const nlohmann::json& value, std::string_view key);

}  // namespace app
