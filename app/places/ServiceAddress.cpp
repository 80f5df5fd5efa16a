#include "app/places/ServiceAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "platform/net/Url.h"

namespace app {

namespace {

constexpr const char* kOriginForm = "must be an http or https origin such as \"https://host:port\"";
constexpr const char* kTemplateForm = "must be an http or https URL containing {z}, {x} and {y}";
constexpr const char* kPlainHttp =
    "may use plain http only for this machine (127.0.0.1, ::1 or localhost); elsewhere it must be https";

platform::Error problem(const char* text) {
  return platform::Error{ServiceAddress::kErrorDomain, 1, {{platform::Error::kDescriptionKey, text}}};
}

struct Parts {
  std::string scheme;
  std::string authority;  // host and port
  std::string rest;       // from the first "/" after the authority on
};

std::optional<Parts> split(const std::string& text) {
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  Parts parts{text.substr(0, schemeEnd), {}, {}};
  const auto authorityEnd = text.find('/', schemeEnd + 3);
  parts.authority =
      text.substr(schemeEnd + 3, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - schemeEnd - 3);
  if (authorityEnd != std::string::npos) parts.rest = text.substr(authorityEnd);
  if ((parts.scheme != "http" && parts.scheme != "https") || parts.authority.empty() ||
      parts.authority.find_first_of("?#@{}") != std::string::npos) {
    return std::nullopt;
  }
  return parts;
}

// The host of "host[:port]" or "[v6]:port".
std::string_view hostOf(std::string_view authority) {
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    return close == std::string_view::npos ? authority : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

std::optional<platform::Error> plainHttpOffLoopback(const Parts& parts) {
  if (parts.scheme == "http" && !ServiceAddress::isLoopbackHost(hostOf(parts.authority))) return problem(kPlainHttp);
  return std::nullopt;
}

// The template with a number in place of each placeholder, as a tile's URL.
std::string withTileNumbers(const std::string& text) {
  std::string url;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool placeholder = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
                             std::string_view("zxy").find(text[i + 1]) != std::string_view::npos;
    url += placeholder ? '0' : text[i];
    if (placeholder) i += 2;
  }
  return url;
}

}  // namespace

bool ServiceAddress::isLoopbackHost(std::string_view host) {
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "localhost" || lower == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, lower.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

platform::Result<std::string> ServiceAddress::origin(std::string text) {
  if (!text.empty() && text.back() == '/') text.pop_back();
  const auto parts = split(text);
  if (!parts || !parts->rest.empty() || !platform::Url::parse(text + "/")) return problem(kOriginForm);
  if (auto error = plainHttpOffLoopback(*parts)) return *error;
  return text;
}

platform::Result<std::string> ServiceAddress::tileTemplate(std::string text) {
  const auto parts = split(text);
  bool placeholders = parts.has_value();
  for (const char* placeholder : {"{z}", "{x}", "{y}"}) {
    placeholders = placeholders && parts->rest.find(placeholder) != std::string::npos;
  }
  if (!placeholders || !platform::Url::parse(withTileNumbers(text))) return problem(kTemplateForm);
  if (auto error = plainHttpOffLoopback(*parts)) return *error;
  return text;
}

}  // namespace app
