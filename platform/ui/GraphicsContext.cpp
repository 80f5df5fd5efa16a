/*
 * Wraps a cairo context in drawing helpers that work in points, and tracks which wrapper is
 * current on each thread. Making one pushes it as current and remembers the one before it;
 * destroying it restores that one. Nested contexts must therefore end in reverse order on the
 * thread that made them. Shapes are built as paths, then filled or stroked in the colour set last.
 * Images are placed through contentRect and may be resampled through Image::scaledTo; text goes
 * through TextLayout.
 */
#include "platform/ui/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/TextLayout.h"

namespace platform {
namespace {
// This is the top of the thread's stack of live contexts; each context links to the one below it
// through outer_.
thread_local GraphicsContext* currentContext = nullptr;
}

GraphicsContext::GraphicsContext(cairo_t* cr) : cr_(cr), outer_(currentContext) {
  currentContext = this;
}

GraphicsContext::~GraphicsContext() {
  currentContext = outer_;
}

GraphicsContext* GraphicsContext::current() {
  return currentContext;
}

void GraphicsContext::save() {
  cairo_save(cr_);
}
void GraphicsContext::restore() {
  cairo_restore(cr_);
}
void GraphicsContext::translate(double dx, double dy) {
  cairo_translate(cr_, dx, dy);
}

void GraphicsContext::setColor(const Color& color) {
  cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha);
}

void GraphicsContext::roundedRectPath(const Rect& rect, double radius) {
  // The radius is held between zero and half the shorter side, so a 100 x 40 rect asked for radius
  // 30 gets 20.
  radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) * 0.5);
  if (radius <= 0.0) {
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    return;
  }
  // A new sub-path keeps the first arc from joining the current point with a line. The arcs then
  // run top right, bottom right, bottom left and top left.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, rect.maxX() - radius, rect.minY() + radius, radius, -M_PI_2, 0.0);
  cairo_arc(cr_, rect.maxX() - radius, rect.maxY() - radius, radius, 0.0, M_PI_2);
  cairo_arc(cr_, rect.minX() + radius, rect.maxY() - radius, radius, M_PI_2, M_PI);
  cairo_arc(cr_, rect.minX() + radius, rect.minY() + radius, radius, M_PI, 1.5 * M_PI);
  cairo_close_path(cr_);
}

void GraphicsContext::clipToRect(const Rect& rect, double cornerRadius) {
  roundedRectPath(rect, cornerRadius);
  cairo_clip(cr_);
}

void GraphicsContext::fillRect(const Rect& rect, const Color& color, double cornerRadius) {
  // A fully transparent colour draws nothing, so no path is built for it.
  if (color.alpha <= 0.0) return;
  setColor(color);
  roundedRectPath(rect, cornerRadius);
  cairo_fill(cr_);
}

void GraphicsContext::strokeRect(const Rect& rect, const Color& color, double lineWidth, double cornerRadius) {
  setColor(color);
  cairo_set_line_width(cr_, lineWidth);
  roundedRectPath(rect, cornerRadius);
  cairo_stroke(cr_);
}

void GraphicsContext::fillEllipse(const Rect& rect, const Color& color) {
  if (rect.isEmpty()) return;
  cairo_save(cr_);
  // The unit circle is scaled inside save and restore, so only the path becomes an ellipse. The
  // path outlasts the restore, and the fill then uses the unscaled state.
  cairo_translate(cr_, rect.midX(), rect.midY());
  cairo_scale(cr_, rect.width() * 0.5, rect.height() * 0.5);
  cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
  cairo_restore(cr_);
  setColor(color);
  cairo_fill(cr_);
}

void GraphicsContext::fillPolygon(const std::vector<Point>& points, const Color& color) {
  if (points.size() < 3) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
  setColor(color);
  cairo_fill(cr_);
}

void GraphicsContext::strokePolyline(const std::vector<Point>& points, const Color& color, double lineWidth) {
  if (points.size() < 2) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  setColor(color);
  cairo_set_line_width(cr_, lineWidth);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr_);
}

Rect contentRect(Size contentSize, const Rect& bounds, ContentMode mode) {
  // Content with no size has no proportions, so it takes the whole bounds.
  if (contentSize.width <= 0.0 || contentSize.height <= 0.0) return bounds;
  double sx = bounds.width() / contentSize.width;
  double sy = bounds.height() / contentSize.height;
  double scale = 1.0;
  switch (mode) {
    case ContentMode::scaleToFill:
      return bounds;
    case ContentMode::scaleAspectFit:
      scale = std::min(sx, sy);
      break;
    case ContentMode::scaleAspectFill:
      scale = std::max(sx, sy);
      break;
    case ContentMode::center:
      break;
  }
  Size size{contentSize.width * scale, contentSize.height * scale};
  // Take 200 x 100 content in bounds (0, 0, 100, 100). Aspect fit scales it by 0.5 to 100 x 50 at
  // (0, 25). Aspect fill scales it by 1 to 200 x 100 at (-50, 0).
  return {bounds.midX() - size.width * 0.5, bounds.midY() - size.height * 0.5, size.width, size.height};
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect, ContentMode mode, double alpha) {
  if (rect.isEmpty() || image.pixelWidth() <= 0) return;
  Rect target = contentRect(image.size(), rect, mode);
  // Shrinking a large picture well is slow; draw a copy resampled once to
  // the device size instead.
  const Image* source = &image;
  ImageRef resampled;
  double deviceWidth = target.width();
  double deviceHeight = target.height();
  // The target size is converted into device pixels, and the signs are dropped because a flipped
  // transform gives negative distances.
  cairo_user_to_device_distance(cr_, &deviceWidth, &deviceHeight);
  deviceWidth = std::abs(deviceWidth);
  deviceHeight = std::abs(deviceHeight);
  // A copy is made only when the image has more than twice the device pixels in both directions. A
  // 4000 x 3000 image drawn at 200 x 150 device pixels gets a 200 x 150 copy.
  if (deviceWidth * 2.0 < image.pixelWidth() && deviceHeight * 2.0 < image.pixelHeight()) {
    resampled = image.scaledTo(static_cast<int>(std::ceil(deviceWidth)), static_cast<int>(std::ceil(deviceHeight)));
    if (resampled) source = resampled.get();
  }
  // The surface wraps the pixels without copying them, so the image and `resampled` must stay
  // alive until the surface is destroyed below.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(const_cast<unsigned char*>(source->data()), CAIRO_FORMAT_ARGB32,
                                          source->pixelWidth(), source->pixelHeight(), source->stride());
  cairo_save(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr_);
  cairo_translate(cr_, target.x(), target.y());
  cairo_scale(cr_, target.width() / source->pixelWidth(), target.height() / source->pixelHeight());
  cairo_set_source_surface(cr_, surface, 0.0, 0.0);
  // Padded edges keep the filter from fading the border pixels. The second clip stops the padding
  // from painting past the image, and the first clip cut aspect-fill overflow at rect.
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr_), resampled ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
  cairo_rectangle(cr_, 0.0, 0.0, source->pixelWidth(), source->pixelHeight());
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
  cairo_surface_destroy(surface);
}

void GraphicsContext::drawText(std::string_view text, const Font& font, const Color& color, const Rect& rect,
                               TextAlignment alignment, int numberOfLines, LineBreakMode lineBreakMode) {
  if (text.empty() || rect.width() <= 0.0) return;
  drawTextLayout(TextLayout(text, font, TextLayout::optionsWithin(rect, alignment, numberOfLines, lineBreakMode)), color,
                 rect);
}

void GraphicsContext::drawTextLayout(const TextLayout& layout, const Color& color, const Rect& rect) {
  // A 20-point layout in a 40-point rect at y 0 starts at y 10. A layout taller than the rect
  // starts above it.
  double y = rect.y() + (rect.height() - layout.size().height) * 0.5;
  setColor(color);
  layout.draw(cr_, {rect.x(), y});
}

}  // namespace platform
