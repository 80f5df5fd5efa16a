#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/maps/TileSource.h"
#include "platform/net/Url.h"

namespace platform {

// A tile URL with the places "{z}", "{x}" and "{y}", e.g.
// "https://tiles.example.org/{z}/{x}/{y}.png". Only https is taken, and
// plain http for a server on this machine (localhost, 127.0.0.0/8, [::1]).
class TileUrlTemplate {
 public:
  // Absent when the text is not such a template: another scheme, http to
  // another host, a place missing or unknown, or text no URL may carry.
  static std::optional<TileUrlTemplate> parse(std::string_view text);

  // The URL of one tile; the key's numbers are the only text put in.
  Url url(const TileKey& key) const;
  // The text of url(key).
  std::string text(const TileKey& key) const;
  // The server's host name (lower case; an IPv6 address in brackets), with
  // 0 for any place in it.
  std::string host() const;

 private:
  enum class Field { none, z, x, y };
  struct Piece {
    std::string literal;
    Field field = Field::none;  // written after the literal
  };

  explicit TileUrlTemplate(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

  std::vector<Piece> pieces_;
};

}  // namespace platform
