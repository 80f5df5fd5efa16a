/*
 * Adds the map tile route to an httplib server. The handler reads z, x and y from the path, checks
 * them with isTileInRange and draws the tile with tilePng. It answers 404 for unusable numbers,
 * 500 when drawing yields nothing, and otherwise 200 with the PNG and a one-day cache header.
 */
#include "tools/places-standin/TileRoutes.h"

#include <httplib.h>

#include <charconv>
#include <optional>
#include <string>

#include "tools/places-standin/TileRenderer.h"

namespace standin {

namespace {

constexpr const char* kCacheControl = "public, max-age=86400";

std::optional<long> wholeNumber(const std::string& digits) {
  long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A partial parse or an overflow gives nullopt. Ten digits such as 9999999999 overflow where
  // long is 32 bits, and that request ends as a 404.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

void addTileRoutes(httplib::Server& server) {
  server.Get(R"(/tiles/(\d{1,10})/(\d{1,10})/(\d{1,10})\.png)",
             [](const httplib::Request& request, httplib::Response& response) {
               const auto z = wholeNumber(request.matches[1]);
               const auto x = wholeNumber(request.matches[2]);
               const auto y = wholeNumber(request.matches[3]);
               if (!z || !x || !y || !isTileInRange(*z, *x, *y)) {
                 response.status = 404;
                 response.set_content("No such tile.", "text/plain");
                 return;
               }
               const std::string png = tilePng(static_cast<int>(*z), static_cast<int>(*x), static_cast<int>(*y));
               // An empty result is taken as a drawing failure.
               if (png.empty()) {
                 response.status = 500;
                 response.set_content("The tile could not be drawn.", "text/plain");
                 return;
               }
               response.status = 200;
               // The cache header is set only on a successful tile, so 404 and 500 answers carry
               // none.
               response.set_header("Cache-Control", kCacheControl);
               response.set_content(png, "image/png");
             });
}

}  // namespace standin
