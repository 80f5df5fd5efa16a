/*
 * Each setter stores its value and calls changed, which reports through contentChanged to the
 * line's map if that map still exists. setMap defers to MapEngineView::place.
 */
#include "platform/maps/Polyline.h"

#include "platform/maps/MapEngineView.h"

namespace platform {

void Polyline::changed() {
  if (auto map = map_.lock()) map->contentChanged();
}

void Polyline::setPath(PathRef path) {
  path_ = std::move(path);
  changed();
}

void Polyline::setStrokeWidth(double points) {
  strokeWidth_ = points;
  changed();
}

void Polyline::setStrokeColor(const Color& color) {
  strokeColor_ = color;
  changed();
}

void Polyline::setMap(const std::shared_ptr<MapEngineView>& map) {
  MapEngineView::place(*this, map);
}

}  // namespace platform
