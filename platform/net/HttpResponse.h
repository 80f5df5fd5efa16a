#pragma once

#include <string>

namespace platform {

// What a server answered to one request, apart from its body.
struct HttpResponse {
  std::string url;  // the URL that answered, after any redirects
  long statusCode = 0;
  std::string contentType;  // empty when the server sent none
};

}  // namespace platform
