#include "tools/places-standin/TileRenderer.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/MapData.h"

namespace standin {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Cache bound. Eviction follows insertion order, and lookups do not refresh an entry's age.
constexpr std::size_t kKeptTiles = 1024;

struct Rgb {
  double red, green, blue;
};
// Channels 0 to 255 become cairo's 0 to 1 range; for example, 255 gives 1.0.
constexpr Rgb rgb(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0};
}

// The stand-in's own quiet palette.
constexpr Rgb kLand = rgb(241, 238, 232);
constexpr Rgb kTown = rgb(234, 229, 221);
constexpr Rgb kBuilt = rgb(222, 214, 204);
constexpr Rgb kPark = rgb(196, 224, 178);
constexpr Rgb kWater = rgb(166, 203, 227);
constexpr Rgb kStreet = rgb(255, 255, 255);
constexpr Rgb kStreetCasing = rgb(201, 194, 185);
constexpr Rgb kMainRoad = rgb(250, 214, 140);
constexpr Rgb kMainRoadCasing = rgb(214, 168, 96);
constexpr Rgb kName = rgb(88, 84, 80);
constexpr Rgb kNameHalo = rgb(255, 255, 255);

void setColour(cairo_t* cr, Rgb colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// Ground metres to pixels of one tile.
class TileProjection {
 public:
  // The world is 256 × 2^z pixels wide at zoom z; for example, zoom 2 gives 1024.
  TileProjection(int z, int x, int y) : x_(x), y_(y), worldPixels_(kTileSize * std::ldexp(1.0, z)) {}

  // Ground metres become latitude and longitude, then pixels relative to the tile's top-left
  // corner. Points off the tile therefore give negative values or values beyond 256, which cairo
  // clips when drawing.
  void point(GroundPoint ground, double& px, double& py) const {
    const auto c = MapData::coordinate(ground);
    const double latitude = c.latitude * kPi / 180.0;
    px = (c.longitude + 180.0) / 360.0 * worldPixels_ - static_cast<double>(x_) * kTileSize;
    // Latitude 0 maps to half the world height, and northern latitudes give smaller y.
    py = (1.0 - std::asinh(std::tan(latitude)) / kPi) / 2.0 * worldPixels_ - static_cast<double>(y_) * kTileSize;
  }

  // The tile's area on the ground, with `marginPixels` added on each side.
  GroundBox box(double marginPixels) const {
    // This inverts point: pixels become longitude, and latitude through atan(sinh), then ground
    // metres.
    const auto at = [&](double px, double py) {
      const double longitude = (x_ * kTileSize + px) / worldPixels_ * 360.0 - 180.0;
      const double n = kPi * (1.0 - 2.0 * (y_ * kTileSize + py) / worldPixels_);
      return MapData::ground({std::atan(std::sinh(n)) * 180.0 / kPi, longitude});
    };
    const GroundPoint northWest = at(-marginPixels, -marginPixels);
    const GroundPoint southEast = at(kTileSize + marginPixels, kTileSize + marginPixels);
    // Pixel y grows southward, so the north edge comes from the top-left corner and the south edge
    // from the bottom-right.
    return {northWest.east, southEast.north, southEast.east, northWest.north};
  }

  // Pixels per metre on the ground near the demo location.
  double pixelsPerMetre() const {
    // One scale serves every tile, taken at the demo location's latitude. It is the world's pixel
    // width over its ground width there, the equatorial circumference times the cosine of
    // latitude.
    return worldPixels_ / (40075016.686 * std::cos(kDemoLocation.latitude * kPi / 180.0));
  }

 private:
  int x_, y_;
  double worldPixels_;
};

// The first point starts a new subpath and the rest extend it; a count of 0 adds nothing. Callers
// close, fill or stroke afterwards.
void pathOf(cairo_t* cr, const TileProjection& projection, const GroundPoint* points, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    double px = 0.0, py = 0.0;
    projection.point(points[k], px, py);
    if (k == 0) {
      cairo_move_to(cr, px, py);
    } else {
      cairo_line_to(cr, px, py);
    }
  }
}

void ellipsePath(cairo_t* cr, const TileProjection& projection, const GroundEllipse& ellipse) {
  std::vector<GroundPoint> points;
  // 72 points, one every 5 degrees, approximate the ellipse. Each point is scaled by the two
  // radii, then rotated by angle (radians) about the centre.
  for (int k = 0; k < 72; ++k) {
    const double t = k * 2.0 * kPi / 72.0;
    const double u = ellipse.radiusEast * std::cos(t);
    const double v = ellipse.radiusNorth * std::sin(t);
    const double c = std::cos(ellipse.angle);
    const double s = std::sin(ellipse.angle);
    points.push_back({ellipse.centre.east + u * c - v * s, ellipse.centre.north + u * s + v * c});
  }
  pathOf(cr, projection, points.data(), points.size());
  cairo_close_path(cr);
}

// A block drawn a little inside its streets, so land shows between.
void blockPath(cairo_t* cr, const TileProjection& projection, const MapData::Block& block) {
  // The centre is the midpoint of corners 0 and 2, taken as opposite corners, and each corner is
  // pulled 14% of the way toward it. For example, a corner 50 m east of the centre ends 43 m east.
  const GroundPoint centre{(block.corners[0].east + block.corners[2].east) / 2.0,
                           (block.corners[0].north + block.corners[2].north) / 2.0};
  GroundPoint inset[4];
  for (int k = 0; k < 4; ++k) {
    inset[k] = {centre.east + (block.corners[k].east - centre.east) * 0.86,
                centre.north + (block.corners[k].north - centre.north) * 0.86};
  }
  pathOf(cr, projection, inset, 4);
  cairo_close_path(cr);
}

void strokeStreets(cairo_t* cr, const TileProjection& projection, const std::vector<MapData::Street>& streets,
                   bool main, double width, Rgb casing, Rgb fill) {
  // One stroke per run: a single path of all the crossing streets costs
  // cairo far more, as it works out every crossing.
  for (const auto& [lineWidth, colour] : {std::pair{width + 2.0, casing}, std::pair{width, fill}}) {
    cairo_set_line_width(cr, lineWidth);
    setColour(cr, colour);
    for (const auto& street : streets) {
      if (street.main != main) continue;
      pathOf(cr, projection, street.points.data(), street.points.size());
      cairo_stroke(cr);
    }
  }
}

// Street names on every fourth segment of a main road (every third of a
// minor street), counted along the whole line, so every tile puts a name in
// the same place and one across a tile's edge joins up. A name longer than
// its segment is left out.
void drawNames(cairo_t* cr, const TileProjection& projection, const std::vector<MapData::Street>& streets, bool minor) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11.0);
  cairo_set_line_width(cr, 3.0);
  for (const auto& street : streets) {
    // Main roads are always named; minor streets are named only when minor is set.
    if (!street.main && !minor) continue;
    const int every = street.main ? 4 : 3;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, street.name.c_str(), &extents);
    for (std::size_t k = 0; k + 1 < street.points.size(); ++k) {
      const int segment = street.firstSegment + static_cast<int>(k);
      // The double modulo keeps negative segment numbers in 0 … every-1. For example, segment -3
      // with every 4 gives ((-3 % 4) + 4) % 4 = 1, so it is named.
      if (((segment % every) + every) % every != 1) continue;
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      projection.point(street.points[k], x1, y1);
      projection.point(street.points[k + 1], x2, y2);
      const double length = std::hypot(x2 - x1, y2 - y1);
      const double middleX = (x1 + x2) / 2.0;
      const double middleY = (y1 + y2) / 2.0;
      const double reach = extents.width / 2.0 + 4.0;
      // A name needs its width plus 12 pixels of segment. Its middle must also lie within reach of
      // the tile, so a name centred just outside still draws the part that overhangs in.
      if (extents.width + 12.0 > length || middleX < -reach || middleY < -reach || middleX > kTileSize + reach ||
          middleY > kTileSize + reach) {
        continue;
      }
      double angle = std::atan2(y2 - y1, x2 - x1);
      // Angles are folded into -90 … 90 degrees so text never reads upside down.
      if (angle > kPi / 2.0) angle -= kPi;
      if (angle < -kPi / 2.0) angle += kPi;
      cairo_save(cr);
      cairo_translate(cr, middleX, middleY);
      cairo_rotate(cr, angle);
      // Offsetting by the bearings centres the text's ink box on the segment's middle.
      cairo_move_to(cr, -extents.width / 2.0 - extents.x_bearing, -(extents.y_bearing + extents.height / 2.0));
      cairo_text_path(cr, street.name.c_str());
      setColour(cr, kNameHalo);
      // The 3-pixel halo is stroked from the same glyph path that the fill then covers.
      cairo_stroke_preserve(cr);
      setColour(cr, kName);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
}

// libpng write callback. The io pointer is the std::string given to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// PNG bytes of an RGB24 surface. Light compression: most of a tile's time
// went to deflate at cairo's default level, for a few per cent of size.
std::string pngOf(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp back to here. Partial output is dropped and empty bytes are
  // returned, which tilePng then does not cache.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, &appendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 2);
  png_set_compression_strategy(png, 3);  // Z_RLE: runs of one colour, which tiles are made of
  // Each byte is stored as its difference from the pixel to its left, so runs of one colour become
  // zeros.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    // RGB24 keeps each pixel in a 32-bit word: red in bits 16–23, green in 8–15, blue in 0–7, with
    // the top byte unused. Rows are stride bytes apart.
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(pixel[x] >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(pixel[x] >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(pixel[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

void draw(cairo_t* cr, int z, int x, int y) {
  const MapData& map = MapData::shared();
  const TileProjection projection(z, x, y);
  // An 8-pixel margin brings in features just off the tile, such as a road whose stroke overhangs
  // the edge.
  const double scale = projection.pixelsPerMetre();
  const GroundBox box = projection.box(8.0);

  setColour(cr, kLand);
  cairo_paint(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  const GroundBox town = map.townBox();
  if (town.overlaps(box)) {
    const GroundPoint corners[4] = {
        {town.west, town.south}, {town.east, town.south}, {town.east, town.north}, {town.west, town.north}};
    pathOf(cr, projection, corners, 4);
    cairo_close_path(cr);
    setColour(cr, kTown);
    cairo_fill(cr);
  }

  // Built blocks are filled one at a time to get their own shade. Park blocks are gathered into
  // one path and filled once after the loop.
  if (z >= 13) {
    const auto blocks = map.blocks(box);
    for (const auto kind : {MapData::BlockKind::built, MapData::BlockKind::park}) {
      for (const auto& block : blocks) {
        if (block.kind != kind) continue;
        blockPath(cr, projection, block);
        if (kind == MapData::BlockKind::built) {
          // Each shade step darkens by 3.5%; for example, shade 2 gives 0.93 of kBuilt.
          const double shade = 1.0 - 0.035 * block.shade;
          cairo_set_source_rgb(cr, kBuilt.red * shade, kBuilt.green * shade, kBuilt.blue * shade);
          cairo_fill(cr);
        }
      }
      if (kind == MapData::BlockKind::park) {
        setColour(cr, kPark);
        cairo_fill(cr);
      }
    }
  }

  // Parks, and then lakes, are each gathered into one path and filled once. A shape whose box
  // misses the tile adds nothing.
  for (const auto& park : map.parks()) {
    if (!park.box().overlaps(box)) continue;
    ellipsePath(cr, projection, park);
  }
  setColour(cr, kPark);
  cairo_fill(cr);
  for (const auto& lake : map.lakes()) {
    if (!lake.box().overlaps(box)) continue;
    ellipsePath(cr, projection, lake);
  }
  setColour(cr, kWater);
  cairo_fill(cr);

  // The river is not clipped to the box and is stroked on every tile. Its width follows the scale
  // but never drops below 1.5 pixels.
  const auto& river = map.riverLine();
  pathOf(cr, projection, river.data(), river.size());
  cairo_set_line_width(cr, std::max(1.5, MapData::kRiverWidth * scale));
  setColour(cr, kWater);
  cairo_stroke(cr);

  if (z >= 11) {
    // The flag is true from zoom 14, the zoom at which minor streets are stroked.
    const auto streets = map.streets(box, z >= 14);
    // Widths follow the ground scale with a floor. For example, at 2 pixels per metre a main road
    // is 32 pixels wide and its casing 34.
    if (z >= 14) strokeStreets(cr, projection, streets, false, std::max(1.2, 9.0 * scale), kStreetCasing, kStreet);
    strokeStreets(cr, projection, streets, true, std::max(1.6, 16.0 * scale), kMainRoadCasing, kMainRoad);
    if (z >= 16) drawNames(cr, projection, streets, z >= 17);
  }
}

struct KeptTiles {
  std::mutex mutex;
  std::map<std::tuple<int, int, int>, std::string> tiles;
  // Keys in insertion order, used only to pick the entry to evict.
  std::deque<std::tuple<int, int, int>> order;  // oldest first
};

KeptTiles& keptTiles() {
  static KeptTiles kept;
  return kept;
}

}  // namespace

bool isTileInRange(long z, long x, long y) {
  if (z < 0 || z > kMaximumTileZoom) return false;
  // There are 2^z tiles per side, and with z at most 19 the shift fits in a long.
  const long side = 1L << z;
  return x >= 0 && y >= 0 && x < side && y < side;
}

std::string renderTilePng(int z, int x, int y) {
  if (!isTileInRange(z, x, y)) return {};
  // Both objects are released on return; the context is declared after the surface, so it is
  // destroyed first.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTileSize, kTileSize), &cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
  draw(cr.get(), z, x, y);
  // Pending drawing is flushed before pngOf reads the pixel data directly.
  cairo_surface_flush(surface.get());
  return pngOf(surface.get());
}

std::string tilePng(int z, int x, int y) {
  if (!isTileInRange(z, x, y)) return {};
  auto& kept = keptTiles();
  const auto key = std::make_tuple(z, x, y);
  {
    std::lock_guard lock(kept.mutex);
    // A hit returns a copy of the string, taken while the lock is held.
    if (const auto found = kept.tiles.find(key); found != kept.tiles.end()) return found->second;
  }
  // Rendering runs unlocked, so two threads may draw the same tile. emplace keeps the first
  // result, and the second thread only returns its own copy.
  std::string png = renderTilePng(z, x, y);
  if (png.empty()) return png;
  std::lock_guard lock(kept.mutex);
  if (kept.tiles.emplace(key, png).second) {
    kept.order.push_back(key);
    // Past 1024 entries the oldest insertion is erased from both the map and the queue.
    if (kept.order.size() > kKeptTiles) {
      kept.tiles.erase(kept.order.front());
      kept.order.pop_front();
    }
  }
  return png;
}

}  // namespace standin
