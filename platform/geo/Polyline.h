#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/geo/Coordinate.h"

namespace platform::polyline {

// Error domain of decode().
inline constexpr const char* kErrorDomain = "Polyline";

// Encoded Polyline Algorithm Format at five decimals, without levels.
std::string encode(const std::vector<Coordinate>& coordinates);

// Reads encoded text back into coordinates. Truncated text, characters
// outside the format's range, a value that overflows or a lone latitude give
// an error; the text is never read past its end.
Result<std::vector<Coordinate>> decode(std::string_view text);

}  // namespace platform::polyline
