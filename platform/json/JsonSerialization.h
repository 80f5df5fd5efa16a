#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace platform {

// Error domain of parseJson().
inline constexpr const char* kJsonErrorDomain = "JSON";

// Deepest nesting of arrays and objects that parseJson() accepts. Real
// documents stay within a dozen levels; the limit keeps every recursive walk
// over a parsed value (writing, comparing, building views) far from the end
// of a thread's stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

// The JSON value of `data`, of any kind at the top (object, array, string,
// number, boolean or null), or an error when the bytes are not JSON: bad
// syntax, a number out of range, or nesting deeper than kMaxJsonDepth. The
// error's texts never quote the data (it may carry secrets); for a syntax
// fault its user info gives the byte offset under "byte".
Result<nlohmann::json> parseJson(std::string_view data);

// One-line text of `value`. Strings that are not valid UTF-8 are written with
// replacement characters instead of failing.
std::string jsonText(const nlohmann::json& value);

}  // namespace platform
