/*
 * Draws five stars with cairo and turns a rating into how much of each star is filled.
 * shownStarRating clamps the rating and rounds it for the display mode. fillOfStar subtracts the
 * star index and clamps the result to 0…1. starFrame lays out equal squares with gaps between
 * them. draw paints each star as a faint empty shape, then a gold part clipped from the left, then
 * an outline.
 */
#include "platform/widgets/StarRatingView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Decoder.h"
#include "platform/ui/GraphicsContext.h"

namespace platform {

namespace {

// The gap between two stars, as a part of a star's side.
constexpr double kGapRatio = 0.2;
// Inner radius of a regular five-pointed star over its outer radius.
constexpr double kInnerRadiusRatio = 0.381966;

const Color kFilledColor = Color::fromBytes(255, 196, 0);
const Color kEmptyColor{1.0, 1.0, 1.0, 0.3};
const Color kOutlineColor = Color::fromBytes(255, 196, 0, 0.8);

void setColor(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// A five-pointed star standing on two points, filling the width of `square`
// and centred in its height.
void starPath(cairo_t* cr, const Rect& square) {
  const double outer = square.width() / 2.0;
  const double inner = outer * kInnerRadiusRatio;
  // The points reach up by the outer radius and down by outer * cos 36°.
  const double dropToCentre = outer * (1.0 - std::cos(std::numbers::pi / 5.0)) / 2.0;
  const double cx = square.x() + outer;
  // Moving the centre down by half the difference between the upward and downward reach centres
  // the drawn star in the square's height.
  const double cy = square.y() + square.height() / 2.0 + dropToCentre;
  for (int i = 0; i < 10; ++i) {
    const double radius = (i % 2 == 0) ? outer : inner;
    // Starts at the top (−π/2) and steps 36°, alternating outer tips and inner corners, for ten
    // vertices.
    const double angle = -std::numbers::pi / 2.0 + i * std::numbers::pi / 5.0;
    const double x = cx + radius * std::cos(angle);
    const double y = cy + radius * std::sin(angle);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

}  // namespace

double shownStarRating(double rating, int mode) {
  // NaN is mapped to 0 before clamping; out-of-range values are held, so 7 becomes 5 and −1
  // becomes 0.
  const double held = std::isnan(rating) ? 0.0 : std::clamp(rating, 0.0, double{StarRatingView::kStarCount});
  // With 4.6, whole stars give 5, half stars give round(9.2) / 2 = 4.5, and the exact fraction
  // keeps 4.6.
  if (mode <= StarRatingView::kWholeStars) return std::round(held);
  if (mode == StarRatingView::kHalfStars) return std::round(held * 2.0) / 2.0;
  return held;
}

StarRatingView::StarRatingView(const Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
}

StarRatingView::StarRatingView(Decoder& decoder) : View(decoder) {
  // Views from interface files stay non-interactive, like views made in code, unless the file sets
  // the key itself.
  if (!decoder.contains("userInteractionEnabled")) setUserInteractionEnabled(false);
  if (auto mode = decoder.decodeInt("displayMode")) setDisplayMode(*mode);
  if (auto rating = decoder.decodeDouble("rating")) setRating(*rating);
}

void StarRatingView::setRating(double rating) {
  // The rating is stored clamped but unrounded; rounding happens only when shown, so switching to
  // the exact mode later shows the full value.
  const double held = shownStarRating(rating, kExactFraction);
  if (held == rating_) return;
  rating_ = held;
  setNeedsDisplay();
}

void StarRatingView::setDisplayMode(int mode) {
  const int held = std::clamp(mode, kWholeStars, kExactFraction);
  if (held == displayMode_) return;
  displayMode_ = held;
  setNeedsDisplay();
}

double StarRatingView::fillOfStar(int index) const {
  // With an exact rating of 3.7, stars 0–2 get 1, star 3 gets 0.7 and star 4 gets 0.
  return std::clamp(shownStarRating(rating_, displayMode_) - index, 0.0, 1.0);
}

Rect StarRatingView::starFrame(int index) const {
  const Rect area = bounds();
  // Five sides plus four gaps of 0.2 side make 5.8 sides. For 116 × 30 bounds, 116 / 5.8 = 20,
  // which is below the height, so stars are 20 points and step 24 points.
  const double side =
      std::max(0.0, std::min(area.height(), area.width() / (kStarCount + (kStarCount - 1) * kGapRatio)));
  return {area.x() + index * side * (1.0 + kGapRatio), area.y() + (area.height() - side) / 2.0, side, side};
}

void StarRatingView::draw(const Rect&) {
  auto* context = GraphicsContext::current();
  if (context == nullptr) return;
  cairo_t* cr = context->cairo();
  cairo_save(cr);
  for (int index = 0; index < kStarCount; ++index) {
    const Rect square = starFrame(index);
    // Empty or too-narrow bounds give a zero side, so nothing is drawn.
    if (square.width() <= 0.0) break;
    const double fill = fillOfStar(index);
    starPath(cr, square);
    setColor(cr, kEmptyColor);
    cairo_fill(cr);
    if (fill > 0.0) {
      cairo_save(cr);
      // Clipping to the left fill·width of the square fills a partial star from its left side.
      cairo_rectangle(cr, square.x(), square.y(), square.width() * fill, square.height());
      cairo_clip(cr);
      starPath(cr, square);
      setColor(cr, kFilledColor);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    starPath(cr, square);
    // The outline scales with the star but is never thinner than half a point.
    cairo_set_line_width(cr, std::max(0.5, square.width() / 24.0));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kOutlineColor);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace platform
