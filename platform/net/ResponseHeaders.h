#pragma once

#include <curl/curl.h>

#include "platform/net/HttpResponse.h"

namespace platform {

// Fills `response.headers` from the last response a finished transfer got
// (after redirects, the final one's), names in lower case.
void readResponseHeaders(CURL* easy, HttpResponse& response);

}  // namespace platform
