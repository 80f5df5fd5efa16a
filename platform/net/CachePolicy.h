#pragma once

#include "platform/net/HttpResponse.h"

namespace platform {

// How long a client cache may keep and reuse one response, from its
// Cache-Control, Expires, Date and Age fields. Cache-Control max-age wins
// over Expires; "no-cache", an unreadable lifetime and a response that says
// nothing make it stale at once (kept, but fetched again before reuse).
struct CachePolicy {
  // False for "no-store": the response must not be written to a cache.
  bool storable = true;
  // Seconds from the request during which the response is fresh; >= 0.
  double freshSeconds = 0.0;

  // `requestTime`: when the request was made, seconds since 1970 on the
  // caller's clock; used for an Expires date when the server sent no Date.
  static CachePolicy of(const HttpResponse& response, double requestTime);
};

}  // namespace platform
