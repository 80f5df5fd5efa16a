#include "platform/maps/TileUrlTemplate.h"

#include <curl/curl.h>

#include <memory>

namespace platform {

namespace {

struct UrlHandleFree {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

bool isLoopbackHost(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// https anywhere; http only to this machine, where nothing travels the network.
bool hasAcceptedSchemeAndHost(const std::string& url) {
  std::unique_ptr<CURLU, UrlHandleFree> handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  const auto scheme = part(handle.get(), CURLUPART_SCHEME);
  const auto host = part(handle.get(), CURLUPART_HOST);
  if (!scheme || !host) return false;
  return *scheme == "https" || (*scheme == "http" && isLoopbackHost(*host));
}

}  // namespace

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
  // Numbers are all that is ever put in, so one tile's URL stands for all.
  const std::string sample = parsed.text({0, 0, 0});
  if (!Url::parse(sample) || !hasAcceptedSchemeAndHost(sample)) return std::nullopt;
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

}  // namespace platform
