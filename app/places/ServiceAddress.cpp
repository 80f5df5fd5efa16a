#include "app/places/ServiceAddress.h"

#include <string_view>

#include "platform/net/Url.h"
#include "platform/net/UrlParts.h"

namespace app {

namespace {

constexpr const char* kOriginForm = "must be an http or https origin such as \"https://host:port\"";
constexpr const char* kTemplateForm = "must be an http or https URL containing {z}, {x} and {y}";
constexpr const char* kPlainHttp =
    "may use plain http only for this machine (127.0.0.1, ::1 or localhost); elsewhere it must be https";

platform::Error problem(const char* text) {
  return platform::Error{ServiceAddress::kErrorDomain, 1, {{platform::Error::kDescriptionKey, text}}};
}

// The template with `digit` in place of each placeholder, as a tile's URL.
std::string withTileNumbers(const std::string& text, char digit) {
  std::string url;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool placeholder = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
                             std::string_view("zxy").find(text[i + 1]) != std::string_view::npos;
    url += placeholder ? digit : text[i];
    if (placeholder) i += 2;
  }
  return url;
}

}  // namespace

platform::Result<std::string> ServiceAddress::origin(std::string text) {
  if (!text.empty() && text.back() == '/') text.pop_back();
  const auto parts = platform::UrlParts::ofOrigin(text);
  if (!parts || !platform::Url::parse(text + "/")) return problem(kOriginForm);
  if (!parts->keepsSecretsOffTheNetwork()) return problem(kPlainHttp);
  return text;
}

platform::Result<std::string> ServiceAddress::tileTemplate(std::string text) {
  bool placeholders = true;
  for (const char* placeholder : {"{z}", "{x}", "{y}"}) {
    placeholders = placeholders && text.find(placeholder) != std::string::npos;
  }
  // Every tile's URL has the same origin: no placeholder in the host or the
  // port, which two tiles' URLs would tell apart.
  const std::string first = withTileNumbers(text, '0');
  const auto parts = platform::UrlParts::of(first);
  const auto other = platform::UrlParts::of(withTileNumbers(text, '1'));
  if (!placeholders || !platform::Url::parse(first) || !parts || !other || !parts->sameOrigin(*other) ||
      parts->hasUserInfo) {
    return problem(kTemplateForm);
  }
  if (!parts->keepsSecretsOffTheNetwork()) return problem(kPlainHttp);
  return text;
}

}  // namespace app
