#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/core/Error.h"
#include "platform/maps/Route.h"
#include "platform/ui/Color.h"

namespace platform {
class MapView;
}

namespace app {

// Width of the route lines the screens draw (points).
inline constexpr double kRouteLineWidth = 4.0;

// Most points of a route line. A city route has a few hundred and a long
// road trip some thousands; a line across a continent with more is thinned
// evenly, which at the zoom that shows it all cannot be seen, and the map
// then strokes a bounded line each frame.
inline constexpr std::size_t kMaximumRoutePoints = 20000;

// The completion of the screens' route requests: an error's description goes
// to the console as one line; otherwise the first route, if any, goes onto
// `map` (which keeps it) as a line of `color`, kRouteLineWidth wide, made from
// the route's points in the encoded polyline format, once. A route of more
// than kMaximumRoutePoints points gives that many, evenly spread from its
// first point to its last. Main thread only.
void drawFirstRoute(const std::optional<platform::RouteResponse>& response, const std::optional<platform::Error>& error,
                    const std::shared_ptr<platform::MapView>& map, const platform::Color& color);

}  // namespace app
