#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineBreakMode.h"
#include "platform/ui/TextAlignment.h"

typedef struct _cairo cairo_t;

namespace platform {

class TextLayout;

// Drawing operations in points on a cairo context. The painter makes one per
// drawing pass and keeps it current while views and layers draw themselves,
// so draw hooks that take no context (a label's text step) find it.
class GraphicsContext {
 public:
  explicit GraphicsContext(cairo_t* cr);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // The context being drawn into on this thread, or null outside a drawing pass.
  static GraphicsContext* current();

  cairo_t* cairo() const { return cr_; }
  void save();
  void restore();
  void translate(double dx, double dy);
  void clipToRect(const Rect& rect, double cornerRadius = 0.0);

  void fillRect(const Rect& rect, const Color& color, double cornerRadius = 0.0);
  void strokeRect(const Rect& rect, const Color& color, double lineWidth, double cornerRadius = 0.0);
  void fillEllipse(const Rect& rect, const Color& color);
  void fillPolygon(const std::vector<Point>& points, const Color& color);
  void strokePolyline(const std::vector<Point>& points, const Color& color, double lineWidth);
  // Draws `image` into `rect` by `mode`; overflow of aspect fill is cut at `rect`.
  void drawImage(const Image& image, const Rect& rect, ContentMode mode = ContentMode::scaleToFill, double alpha = 1.0);
  // Text wrapped to the rectangle's width by `lineBreakMode`, at most `numberOfLines` lines
  // (0: as many as fit), vertically centred in `rect`, ellipsized at the end when it does not fit.
  void drawText(std::string_view text, const Font& font, const Color& color, const Rect& rect,
                TextAlignment alignment = TextAlignment::left, int numberOfLines = 1,
                LineBreakMode lineBreakMode = LineBreakMode::wordWrap);
  // A layout made for `rect` (TextLayout::optionsWithin), vertically centred in it.
  void drawTextLayout(const TextLayout& layout, const Color& color, const Rect& rect);

 private:
  void roundedRectPath(const Rect& rect, double radius);
  void setColor(const Color& color);

  cairo_t* cr_;
  GraphicsContext* outer_ = nullptr;
};

// The rectangle that `mode` gives content of `contentSize` in `bounds`.
Rect contentRect(Size contentSize, const Rect& bounds, ContentMode mode);

}  // namespace platform
