#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geo/Coordinate.h"

namespace standin {

// The name-value pairs of a raw URL query, in the order sent, decoded as a
// web form is ("%XX" escapes, "+" a space). Absent when the query is not
// well formed: a "%" without two hex digits after it, or a byte that a query
// may not carry unescaped (space, "#", quotes, control and non-ASCII bytes).
using QueryParameters = std::vector<std::pair<std::string, std::string>>;
std::optional<QueryParameters> parseQuery(std::string_view raw);

// A valid coordinate written "A,B", two decimal numbers as clients write
// them (an optional "-", digits, an optional fraction and exponent; no
// "inf", "nan" or hex): latitude first, or longitude first; else absent.
enum class CoordinateOrder { latitudeFirst, longitudeFirst };
std::optional<platform::Coordinate> coordinateText(std::string_view text, CoordinateOrder order);

// Plain decimal digits of a number from `low` to `high`, or absent.
std::optional<long> wholeNumber(std::string_view text, long low, long high);

// `raw` with the value of every "key" parameter replaced by kMaskedKey, the
// rest exactly as received.
inline constexpr const char* kMaskedKey = "***";
std::string withKeyMasked(std::string_view raw);

}  // namespace standin
