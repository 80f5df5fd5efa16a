#pragma once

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

// The completion of the screens' route requests: an error's description goes
// to the console as one line; otherwise the first route, if any, goes onto
// `map` (which keeps it) as a line of `color`, kRouteLineWidth wide, made from
// the route's points in the encoded polyline format. Main thread only.
void drawFirstRoute(const std::optional<platform::RouteResponse>& response, const std::optional<platform::Error>& error,
                    const std::shared_ptr<platform::MapView>& map, const platform::Color& color);

}  // namespace app
