/*
 * Copies a finished curl transfer's response headers into an HttpResponse, with the names in lower
 * case.
 */
#include "platform/net/ResponseHeaders.h"

#include <cctype>

namespace platform {

void readResponseHeaders(CURL* easy, HttpResponse& response) {
  curl_header* field = nullptr;
  // Request -1 selects the final response after redirects, and passing the previous field
  // continues the walk until null.
  while ((field = curl_easy_nextheader(easy, CURLH_HEADER, -1, field)) != nullptr) {
    std::string name(field->name);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    response.headers.emplace_back(std::move(name), field->value);
  }
}

}  // namespace platform
