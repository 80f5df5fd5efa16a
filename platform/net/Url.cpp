/*
 * Checks that text is an absolute http or https URL in three steps: a character check first, then
 * libcurl's URL parser, then the scheme.
 */
#include "platform/net/Url.h"

#include <cctype>
#include <memory>

#include <curl/curl.h>

namespace platform {

namespace {

bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Unreserved and reserved characters of RFC 3986, plus "%" escapes.
bool hasOnlyUrlCharacters(std::string_view text) {
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // An escape needs two more characters after the "%", so "a%4" or a trailing "%" fails, while
      // "%41" passes.
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
      i += 2;
      continue;
    }
    // Any byte other than a letter, a digit or one of kAllowed rejects the text, such as a space
    // or a raw UTF-8 byte.
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && kAllowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

struct UrlHandleFree {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  if (text.empty() || !hasOnlyUrlCharacters(text)) return std::nullopt;
  std::unique_ptr<CURLU, UrlHandleFree> handle(curl_url());
  if (!handle) return std::nullopt;
  // curl_url_set needs a zero-terminated string, which a string_view need not be.
  const std::string owned(text);
  if (curl_url_set(handle.get(), CURLUPART_URL, owned.c_str(), 0) != CURLUE_OK) return std::nullopt;
  char* scheme = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::nullopt;
  const std::string schemeText(scheme);
  curl_free(scheme);
  if (schemeText != "http" && schemeText != "https") return std::nullopt;
  return Url(owned);
}

}  // namespace platform
