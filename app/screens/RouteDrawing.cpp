/*
 * Draws the first route of a route response on a map as a polyline, after thinning a very long
 * route to a bounded number of evenly spread points and encoding them.
 */
#include "app/screens/RouteDrawing.h"

#include <span>
#include <vector>

#include "platform/core/Console.h"
#include "platform/geo/Polyline.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Path.h"
#include "platform/maps/Polyline.h"

namespace app {

namespace {

// The route's points, or kMaximumRoutePoints of them spread evenly over it,
// the first and the last among them.
std::vector<platform::Coordinate> drawnPoints(const platform::Route& route) {
  const std::size_t count = route.pointCount();
  if (count <= kMaximumRoutePoints) {
    std::vector<platform::Coordinate> points(count);
    route.getCoordinates(points, 0, count);
    return points;
  }
  std::vector<platform::Coordinate> points(kMaximumRoutePoints);
  for (std::size_t i = 0; i < kMaximumRoutePoints; ++i) {
    // Point i is taken from index i*(count-1)/(kMaximumRoutePoints-1), so i=0 is the first point
    // and the last i is the last point; with 40001 points, i=1 takes index 2 and i=19999 takes
    // index 40000.
    route.getCoordinates(std::span(points).subspan(i, 1), i * (count - 1) / (kMaximumRoutePoints - 1), 1);
  }
  return points;
}

}  // namespace

void drawFirstRoute(const std::optional<platform::RouteResponse>& response, const std::optional<platform::Error>& error,
                    const std::shared_ptr<platform::MapView>& map, const platform::Color& color) {
  if (error) {
    platform::Console::line(error->description());
    return;
  }
  // A missing response or one without routes draws nothing and writes nothing to the console.
  if (!response || response->routes.empty()) return;
  const auto& route = response->routes.front();
  auto path = platform::Path::fromEncodedPath(platform::polyline::encode(drawnPoints(route)));
  if (!path) return;
  auto line = std::make_shared<platform::Polyline>(path);
  line->setStrokeWidth(kRouteLineWidth);
  line->setStrokeColor(color);
  line->setMap(map);
}

}  // namespace app
