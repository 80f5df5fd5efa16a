/*
 * Each setter stores its value and then calls changed, which reports the marker through
 * markerChanged to its map if that map still exists. setMap hands placement to
 * MapEngineView::place.
 */
#include "platform/maps/Marker.h"

#include "platform/maps/MapEngineView.h"

namespace platform {

void Marker::changed() {
  if (auto map = map_.lock()) map->markerChanged(*this);
}

void Marker::setPosition(const Coordinate& position) {
  position_ = position;
  changed();
}

void Marker::setIcon(ImageRef icon) {
  icon_ = std::move(icon);
  changed();
}

void Marker::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}

Size Marker::pictureSize() const {
  return icon_ ? icon_->size() : pinSize();
}

void Marker::setMap(const std::shared_ptr<MapEngineView>& map) {
  MapEngineView::place(*this, map);
}

}  // namespace platform
