#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What a server answered to one request, apart from its body.
struct HttpResponse {
  std::string url;  // the URL that answered, after any redirects
  long statusCode = 0;
  std::string contentType;  // empty when the server sent none
  // The answering response's header fields in arrival order, names in lower case.
  std::vector<std::pair<std::string, std::string>> headers;

  // The first value of the field `lowerCaseName`, absent when it was not sent.
  std::optional<std::string> header(std::string_view lowerCaseName) const {
    const auto found =
        std::find_if(headers.begin(), headers.end(), [&](const auto& field) { return field.first == lowerCaseName; });
    if (found == headers.end()) return std::nullopt;
    return found->second;
  }
};

}  // namespace platform
