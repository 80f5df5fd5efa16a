/*
 * Escapes a string byte by byte so it can stand as one URL query value.
 */
#include "platform/net/PercentEncoding.h"

namespace platform {

std::string percentEncodedQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      // The high nibble comes first, then the low one, in upper-case hex: a space (0x20) becomes
      // "%20" and a UTF-8 byte 0xC3 becomes "%C3".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

}  // namespace platform
