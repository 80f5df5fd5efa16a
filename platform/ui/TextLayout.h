#pragma once

#include <memory>
#include <string_view>

#include <pango/pangocairo.h>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LineBreakMode.h"
#include "platform/ui/TextAlignment.h"

namespace platform {

// A pango layout of one text, shared by measurement and drawing so that both
// agree to the fraction of a point. It is laid out in points with unhinted
// metrics, apart from any drawing context, so it measures and breaks its
// lines the same at every drawing scale.
//
// Only what can show is laid out: when the width and the lines (or the
// height) bound the area, a text longer than that area can hold is cut to a
// prefix that still fills it, followed by "…"; without such bounds at most
// kMostLaidOutCharacters are. So a text of any length costs a bounded time.
class TextLayout {
 public:
  struct Options {
    double width = -1.0;      // wrap width in points; none when <= 0
    double maxHeight = -1.0;  // lines that do not fit are dropped (last kept one ellipsized); none when <= 0
    int numberOfLines = 0;    // 0: no limit
    TextAlignment alignment = TextAlignment::left;
    LineBreakMode lineBreakMode = LineBreakMode::wordWrap;
  };

  // Characters (code points) laid out at most, whatever the options.
  static constexpr std::size_t kMostLaidOutCharacters = 4096;

  TextLayout(std::string_view text, const Font& font, const Options& options);

  // The options of text drawn into `rect`: wrapped to its width, at most its
  // height and `numberOfLines` lines (0: as many as fit).
  static Options optionsWithin(const Rect& rect, TextAlignment alignment, int numberOfLines,
                               LineBreakMode lineBreakMode);

  // Logical size of the laid-out text, in points.
  Size size() const;
  // True when part of the text does not show (lines dropped or shortened with "…").
  bool isCut() const;
  // Draws with the top left of the layout box at `origin`, in the current source colour.
  void draw(cairo_t* cr, Point origin) const;

 private:
  std::unique_ptr<PangoLayout, void (*)(void*)> layout_;
  bool cut_ = false;
};

// How many characters (code points) of a text can show in a layout with
// `options` at most: a generous bound from the lines and the width (every
// character at least an eighth of the font's size wide, so marks and
// joiners between letters are covered), never above kMostLaidOutCharacters.
std::size_t mostShownCharacters(const Font& font, const TextLayout::Options& options);

}  // namespace platform
