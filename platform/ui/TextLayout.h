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
//
// The text shows as it came: a NUL shows as U+FFFD and cuts nothing. A layout
// of one line shows tabs and line breaks as spaces, so that a text cut
// anywhere ends in "…".
class TextLayout {
 public:
  struct Options {
    double width = -1.0;      // wrap width in points; none when <= 0
    double maxHeight = -1.0;  // lines that do not fit are dropped (last kept one ellipsized); none when <= 0
    int numberOfLines = 0;    // 0: no limit
    TextAlignment alignment = TextAlignment::left;
    LineBreakMode lineBreakMode = LineBreakMode::wordWrap;
  };

  // Spacing characters (code points that take width: not marks, joiners or
  // other format characters) laid out at most, whatever the options, and
  // code points of any kind, which bounds the cost of a text of marks.
  static constexpr std::size_t kMostLaidOutCharacters = 4096;
  static constexpr std::size_t kMostLaidOutCodePoints = 4 * kMostLaidOutCharacters;

  TextLayout(std::string_view text, const Font& font, const Options& options);

  // The options of text drawn into `rect`: wrapped to its width, at most its
  // height and `numberOfLines` lines (0: as many as fit).
  static Options optionsWithin(const Rect& rect, TextAlignment alignment, int numberOfLines,
                               LineBreakMode lineBreakMode);

  // Logical size of the laid-out text, in points.
  Size size() const;
  // True when part of the text does not show (lines dropped or shortened with "…").
  bool isCut() const;
  // The text given to pango: cut, ending in "…" then, with what shows in
  // place of NULs and, on one line, of tabs and line breaks.
  std::string_view text() const { return pango_layout_get_text(layout_.get()); }
  // Lines laid out, and whether pango shortened one of them with "…".
  int lineCount() const { return pango_layout_get_line_count(layout_.get()); }
  bool isEllipsized() const { return pango_layout_is_ellipsized(layout_.get()); }
  // Draws with the top left of the layout box at `origin`, in the current source colour.
  void draw(cairo_t* cr, Point origin) const;

 private:
  void endInEllipsisWhenParagraphsDrop(std::string_view shown);

  std::unique_ptr<PangoLayout, void (*)(void*)> layout_;
  bool cut_ = false;
};

// How many spacing characters of a text can show in a layout with `options`
// at most: a generous bound from the lines and the width (every one at least
// an eighth of the font's size wide, which covers the parts of a cluster that
// shows as one glyph), never above kMostLaidOutCharacters.
std::size_t mostShownCharacters(const Font& font, const TextLayout::Options& options);

}  // namespace platform
