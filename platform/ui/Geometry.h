/*
 * Plain value types for layout in points: Point and Size make up Rect, and EdgeInsets shrinks a
 * Rect through insetBy. Rect works out its edges, centre and hit tests from its origin and size
 * alone. Every type compares member by member.
 */
#pragma once

#include <algorithm>

namespace platform {

// Layout values are in points; the origin is the top left corner, y grows downwards.

struct Point {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0.0;
  double height = 0.0;
  bool operator==(const Size&) const = default;
};

// Distances inward from each edge of a rectangle.
struct EdgeInsets {
  double top = 0.0;
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point atOrigin, Size ofSize) : origin(atOrigin), size(ofSize) {}
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double midX() const { return origin.x + size.width * 0.5; }
  double midY() const { return origin.y + size.height * 0.5; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  Point center() const { return {midX(), midY()}; }
  // A zero or negative width or height counts as empty, so a rect that insetBy shrinks to a zero
  // side is empty.
  bool isEmpty() const { return size.width <= 0.0 || size.height <= 0.0; }

  // Half-open: a point on the right or bottom edge lies outside.
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  // The comparisons are strict, so rects that only share an edge, such as (0, 0, 10, 10) and (10,
  // 0, 5, 5), do not intersect, because 10 < 10 fails.
  bool intersects(const Rect& other) const {
    return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() && other.minY() < maxY();
  }
  Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  // The origin always moves by top and left, while each side stops at zero: width 10 with left 8
  // and right 8 gives x + 8 and width 0.
  Rect insetBy(const EdgeInsets& insets) const {
    return {origin.x + insets.left, origin.y + insets.top, std::max(0.0, size.width - insets.left - insets.right),
            std::max(0.0, size.height - insets.top - insets.bottom)};
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace platform
