/*
 * Splits a URL with libcurl into lower-case scheme, host and port, plus whether it carries user
 * info. It also tells whether a host is loopback. of() reads any URL, while ofOrigin() accepts
 * only a bare origin. keepsSecretsOffTheNetwork allows plain http only toward a loopback host.
 */
#include "platform/net/UrlParts.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

struct UrlHandleFree {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned int flags = 0) {
  char* value = nullptr;
  // Any failure, including an absent part, reads as absent.
  if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curl_free(value);
  // Every part comes back in lower case, so callers compare against lower-case literals.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool has(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  const bool present = curl_url_get(handle, which, &value, 0) == CURLUE_OK && value != nullptr;
  curl_free(value);
  return present;
}

using UrlHandle = std::unique_ptr<CURLU, UrlHandleFree>;

UrlHandle handleOf(std::string_view url) {
  UrlHandle handle(curl_url());
  const std::string text(url);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  return handle;
}

std::optional<UrlParts> partsOf(CURLU* handle) {
  auto scheme = part(handle, CURLUPART_SCHEME);
  auto host = part(handle, CURLUPART_HOST);
  // CURLU_DEFAULT_PORT fills in the scheme's port when the URL names none, for example "443" for
  // https.
  auto port = part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || host->empty() || !port) return std::nullopt;
  return UrlParts{std::move(*scheme), std::move(*host), std::move(*port),
                  has(handle, CURLUPART_USER) || has(handle, CURLUPART_PASSWORD)};
}

}  // namespace

std::optional<UrlParts> UrlParts::of(std::string_view url) {
  const UrlHandle handle = handleOf(url);
  if (!handle) return std::nullopt;
  return partsOf(handle.get());
}

std::optional<UrlParts> UrlParts::ofOrigin(std::string_view text) {
  constexpr std::string_view kProbe = "/probe";
  const UrlHandle handle = handleOf(std::string(text) + std::string(kProbe));
  if (!handle) return std::nullopt;
  auto parts = partsOf(handle.get());
  const auto path = part(handle.get(), CURLUPART_PATH);
  if (!parts || parts->hasUserInfo || path != kProbe || has(handle.get(), CURLUPART_QUERY) ||
      has(handle.get(), CURLUPART_FRAGMENT) || has(handle.get(), CURLUPART_OPTIONS)) {
    return std::nullopt;
  }
  return parts;
}

bool UrlParts::keepsSecretsOffTheNetwork() const {
  return scheme == "https" || (scheme == "http" && isLoopbackHost(host));
}

bool isLoopbackHost(std::string_view host) {
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "localhost" || lower == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, lower.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace platform
