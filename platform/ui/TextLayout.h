#pragma once

#include <memory>
#include <string_view>

#include <pango/pangocairo.h>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextAlignment.h"

namespace platform {

// A pango layout of one text, shared by measurement and drawing so that both
// agree to the fraction of a point. Metrics are unhinted, so a layout measures
// the same at every drawing scale.
class TextLayout {
 public:
  struct Options {
    double width = -1.0;      // wrap width in points; none when <= 0
    double maxHeight = -1.0;  // lines that do not fit are dropped (last kept one ellipsized); none when <= 0
    int numberOfLines = 0;    // 0: no limit
    TextAlignment alignment = TextAlignment::left;
  };

  // Lays out for `cr`, or for a private measuring context when it is null.
  TextLayout(cairo_t* cr, std::string_view text, const Font& font, const Options& options);

  // Logical size of the laid-out text, in points.
  Size size() const;
  // Draws with the top left of the layout box at `origin`, in the current source colour.
  void draw(cairo_t* cr, Point origin) const;

 private:
  std::unique_ptr<PangoLayout, void (*)(void*)> layout_;
};

}  // namespace platform
