#include "platform/maps/TileUrlTemplate.h"

#include "platform/net/UrlParts.h"

namespace platform {

std::optional<TileUrlTemplate> TileUrlTemplate::parse(std::string_view text) {
  std::vector<Piece> pieces(1);
  bool seen[3] = {false, false, false};
  while (!text.empty()) {
    const auto open = text.find('{');
    pieces.back().literal.append(text.substr(0, open));
    if (open == std::string_view::npos) break;
    const std::string_view place = text.substr(open, 3);
    Field field = Field::none;
    if (place == "{z}") field = Field::z;
    if (place == "{x}") field = Field::x;
    if (place == "{y}") field = Field::y;
    if (field == Field::none) return std::nullopt;
    seen[static_cast<int>(field) - 1] = true;
    pieces.back().field = field;
    pieces.emplace_back();
    text.remove_prefix(open + 3);
  }
  if (!seen[0] || !seen[1] || !seen[2]) return std::nullopt;
  TileUrlTemplate parsed(std::move(pieces));
  // Numbers are all that is ever put in, so the URLs of two tiles stand for
  // all: both must keep the key off the network, and over plain http both
  // must name one origin, since a number in the host could otherwise turn a
  // loopback address into another machine's.
  const std::string sample = parsed.text({0, 0, 0});
  const auto parts = UrlParts::of(sample);
  const auto other = UrlParts::of(parsed.text({1, 1, 1}));
  if (!Url::parse(sample) || !parts || !other || !parts->keepsSecretsOffTheNetwork() ||
      !other->keepsSecretsOffTheNetwork() || (parts->scheme != "https" && !parts->sameOrigin(*other)))
    return std::nullopt;
  return parsed;
}

std::string TileUrlTemplate::text(const TileKey& key) const {
  std::string out;
  for (const auto& piece : pieces_) {
    out += piece.literal;
    switch (piece.field) {
      case Field::z:
        out += std::to_string(key.z);
        break;
      case Field::x:
        out += std::to_string(key.x);
        break;
      case Field::y:
        out += std::to_string(key.y);
        break;
      case Field::none:
        break;
    }
  }
  return out;
}

Url TileUrlTemplate::url(const TileKey& key) const {
  // Digits cannot make a well-formed URL ill-formed.
  return *Url::parse(text(key));
}

std::string TileUrlTemplate::host() const {
  // parse() saw that this URL has a host.
  return UrlParts::of(text({0, 0, 0}))->host;
}

}  // namespace platform
