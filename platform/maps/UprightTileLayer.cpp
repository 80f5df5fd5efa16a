#include "platform/maps/UprightTileLayer.h"

#include "platform/maps/MapProjection.h"

namespace platform {
namespace {

constexpr int kTilePixels = static_cast<int>(MapProjection::kTileSize);

}  // namespace

UprightTileLayer::~UprightTileLayer() {
  if (surface_) cairo_surface_destroy(surface_);
}

const PixelRows* UprightTileLayer::picture(const TileGrid& grid, const TileSource* source, std::uint64_t tilesVersion,
                                           const std::function<void(cairo_t*)>& drawCells) {
  if (grid.tiles.empty()) return nullptr;
  // The grid's tiles fill its rows and columns; the first is top left, the last bottom right.
  const TileGrid::Tile& first = grid.tiles.front();
  const TileGrid::Tile& last = grid.tiles.back();
  const int columns = last.column - first.column + 1;
  const int rows = last.row - first.row + 1;
  if (columns <= 0 || rows <= 0 || columns > kMaxSide / kTilePixels || rows > kMaxSide / kTilePixels) {
    return nullptr;
  }
  const Key key{grid.zoom, first.column, first.row, columns, rows, source, tilesVersion};
  if (key_ && *key_ == key) return &rows_;
  const int width = columns * kTilePixels;
  const int height = rows * kTilePixels;
  if (!surface_ || cairo_image_surface_get_width(surface_) != width ||
      cairo_image_surface_get_height(surface_) != height) {
    if (surface_) cairo_surface_destroy(surface_);
    // Rows an odd number of cache lines apart: a turned copy reads down many
    // rows at once, and rows of whole 256-pixel tiles are a multiple of 16
    // lines apart, so they would all fall into a few sets of the cache.
    const int stride = (width / 16 | 1) * 64;
    pixels_.assign(static_cast<std::size_t>(stride) * height, 0);
    surface_ = cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  }
  key_.reset();
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, kTilePixels, kTilePixels);
  cairo_translate(cr, -first.column, -first.row);
  drawCells(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
  rows_ = PixelRows{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_)), width, height,
                    cairo_image_surface_get_stride(surface_) / 4};
  key_ = key;
  return &rows_;
}

cairo_matrix_t UprightTileLayer::tileToPicture() const {
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, kTilePixels, kTilePixels);
  if (key_) cairo_matrix_translate(&matrix, -key_->column, -key_->row);
  return matrix;
}

}  // namespace platform
