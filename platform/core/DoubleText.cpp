/*
 * Formats a double by taking the shortest round-trip scientific digits from std::to_chars and
 * laying them out as plain decimal or exponent text.
 */
#include "platform/core/DoubleText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {

std::string doubleText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0) return std::signbit(value) ? "-0.0" : "0.0";

  // Shortest round-trip digits in scientific form: "d.ddde±x".
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  (void)ec;
  const std::string_view sci(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t ePos = sci.find('e');
  const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
  const bool negative = sci.front() == '-';
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c >= '0' && c <= '9') digits += c;
  }

  std::string text = negative ? "-" : "";
  // Exponent form: 1e-5 comes out as "1e-05" and 1.5e16 as "1.5e+16", with the exponent padded to
  // two digits.
  if (exponent < -4 || exponent >= 16) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text.append(".").append(digits, 1);
    text += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) text += "0";
    text += std::to_string(magnitude);
    return text;
  }
  if (exponent < 0) {
    // 0.00012 gives digits "12" and exponent -4, so the result is "0.", then three zeros, then
    // "12".
    text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    return text;
  }
  const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  // 51.50998 gives digits "5150998" and exponent 1, so two integer digits and "51.50998". 5.0
  // gives "5", which then gets ".0".
  if (digits.size() <= integerDigits) {
    text.append(digits).append(integerDigits - digits.size(), '0').append(".0");
  } else {
    text.append(digits, 0, integerDigits).append(".").append(digits, integerDigits);
  }
  return text;
}

}  // namespace platform
