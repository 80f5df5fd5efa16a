#include "app/places/ServiceAddress.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/maps/TileUrlTemplate.h"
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

// The settings' own demand on a tile template on top of its form: every
// tile's URL has the same origin, even over https (no placeholder in the host
// or the port, which two tiles' URLs would tell apart), and none carries a
// user name or password.
bool keepsOneOrigin(const platform::TileUrlTemplate& parsed) {
  const auto parts = platform::UrlParts::of(parsed.text({0, 0, 0}));
  const auto other = platform::UrlParts::of(parsed.text({1, 1, 1}));
  return parts && other && parts->sameOrigin(*other) && !parts->hasUserInfo;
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
  if (const auto parsed = platform::TileUrlTemplate::parse(text)) {
    if (!keepsOneOrigin(*parsed)) return problem(kTemplateForm);
    return text;
  }
  // Refused. When the same template over https would do, plain http to
  // another machine is what is wrong with it.
  constexpr std::string_view kPlainScheme = "http://";
  const bool plain = text.size() > kPlainScheme.size() &&
                     std::equal(kPlainScheme.begin(), kPlainScheme.end(), text.begin(),
                                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  if (plain) {
    const auto secure = platform::TileUrlTemplate::parse("https://" + text.substr(kPlainScheme.size()));
    if (secure && keepsOneOrigin(*secure)) return problem(kPlainHttp);
  }
  return problem(kTemplateForm);
}

}  // namespace app
