#include "app/screens/RouteDrawing.h"

#include <vector>

#include "platform/core/Console.h"
#include "platform/geo/Polyline.h"
#include "platform/maps/MapView.h"
#include "platform/maps/Path.h"
#include "platform/maps/Polyline.h"

namespace app {

void drawFirstRoute(const std::optional<platform::RouteResponse>& response, const std::optional<platform::Error>& error,
                    const std::shared_ptr<platform::MapView>& map, const platform::Color& color) {
  if (error) {
    platform::Console::line(error->description());
    return;
  }
  if (!response || response->routes.empty()) return;
  const auto& route = response->routes.front();
  std::vector<platform::Coordinate> points(route.pointCount());
  route.getCoordinates(points, 0, points.size());
  auto path = platform::Path::fromEncodedPath(platform::polyline::encode(points));
  if (!path) return;
  auto line = std::make_shared<platform::Polyline>(path);
  line->setStrokeWidth(kRouteLineWidth);
  line->setStrokeColor(color);
  line->setMap(map);
}

}  // namespace app
