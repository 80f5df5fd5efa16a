/*
 * Reads query text strictly: parseQuery splits it on '&', cuts each part at its first '=' and
 * percent-decodes both sides, failing as a whole on any bad escape or on a character outside the
 * allowed set. coordinateText and wholeNumber check single values, and withKeyMasked rewrites a
 * raw query for the log with the key's value hidden and every other part kept as sent.
 */
#include "tools/places-standin/QueryText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace standin {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Letters, digits and the marks a query may hold as they are.
bool mayStandUnescaped(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

std::optional<std::string> decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // The two hex digits must follow within the text: a trailing "%4" or "%" fails.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+') {
      out += ' ';
    } else if (mayStandUnescaped(c)) {
      out += c;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::optional<double> decimal(std::string_view text) {
  // The character filter already rules out spaces, inf and nan; from_chars then fails on partial
  // or overflowing text such as 1-2 or 1e999.
  if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string_view::npos) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Calls `each(name, value)` for every "&"-separated part of `raw`.
template <typename Each>
void forEachPart(std::string_view raw, Each each) {
  std::size_t start = 0;
  // Using <= yields one last part after a trailing '&', so "a=1&" gives a second, empty part.
  while (start <= raw.size()) {
    const auto end = std::min(raw.find('&', start), raw.size());
    const std::string_view part = raw.substr(start, end - start);
    const auto equals = part.find('=');
    each(part.substr(0, equals), equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1),
         equals != std::string_view::npos);
    start = end + 1;
  }
}

}  // namespace

std::optional<QueryParameters> parseQuery(std::string_view raw) {
  QueryParameters parameters;
  // An empty query gives no parameters rather than one empty pair.
  if (raw.empty()) return parameters;
  bool wellFormed = true;
  forEachPart(raw, [&](std::string_view name, std::string_view value, bool) {
    auto decodedName = decoded(name);
    auto decodedValue = decoded(value);
    if (!decodedName || !decodedValue) {
      wellFormed = false;
      return;
    }
    parameters.emplace_back(std::move(*decodedName), std::move(*decodedValue));
  });
  if (!wellFormed) return std::nullopt;
  return parameters;
}

std::optional<platform::Coordinate> coordinateText(std::string_view text, CoordinateOrder order) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto first = decimal(text.substr(0, comma));
  const auto second = decimal(text.substr(comma + 1));
  if (!first || !second) return std::nullopt;
  // Only the first comma splits: "1,2,3" fails because its second half is not a number.
  const auto at = order == CoordinateOrder::latitudeFirst ? platform::Coordinate{*first, *second}
                                                          : platform::Coordinate{*second, *first};
  if (!at.isValid()) return std::nullopt;
  return at;
}

std::optional<long> wholeNumber(std::string_view text, long low, long high) {
  // At most nine digits keeps the value below a billion, within any long, so from_chars cannot
  // overflow; leading zeros pass, so "007" reads as 7.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::string withKeyMasked(std::string_view raw) {
  std::string out;
  bool first = true;
  forEachPart(raw, [&](std::string_view name, std::string_view value, bool hasValue) {
    if (!first) out += '&';
    first = false;
    out += name;
    if (!hasValue) return;
    out += '=';
    // The name is compared decoded, so %6Bey is masked too, while other values keep their raw
    // escaped form; in "a=1&key=s&b" both a=1 and the bare b stay as they are.
    out += decoded(name) == std::optional<std::string>("key") ? std::string_view(kMaskedKey) : value;
  });
  return out;
}

}  // namespace standin
