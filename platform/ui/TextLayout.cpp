#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glib.h>

#include "platform/ui/TextMeasure.h"

namespace platform {
namespace {

// The pango context every layout of this thread is made in: a 1 x 1 image
// surface with no transform, unhinted metrics and glyph positions, so lines
// measure in points whatever context they are drawn into later.
PangoContext* layoutContext() {
  thread_local std::unique_ptr<PangoContext, void (*)(void*)> context = [] {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoContext* made = pango_cairo_create_context(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(made, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(made, FALSE);
    // Each paragraph takes its direction from its first strong character
    // outside isolates (left to right when there is none), as the bidi
    // algorithm has it; see the layout's auto direction below.
    pango_context_set_base_dir(made, PANGO_DIRECTION_WEAK_LTR);
    return std::unique_ptr<PangoContext, void (*)(void*)>(made, g_object_unref);
  }();
  return context.get();
}

int toPango(double points) {
  return static_cast<int>(std::lround(points * PANGO_SCALE));
}

constexpr std::string_view kEllipsis = "\u2026";
constexpr std::string_view kReplacement = "\uFFFD";

// A line break of any kind: pango starts a new paragraph or line at each.
bool breaksLine(gunichar c) {
  return c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The text as the layout gets it: at most `most` spacing characters (marks
// and joiners after the last one stay with it) and kMostLaidOutCodePoints
// code points of `text`, followed by "…" when that is not all of it. A NUL,
// which would end the text for pango, shows as U+FFFD; on one line, tabs and
// line breaks (CR LF as one) show as spaces. Bytes that start no character
// pass as they are, each as one spacing character, for pango to mark.
std::string laidOutText(std::string_view text, std::size_t most, bool oneLine, bool& cut) {
  std::string shown;
  shown.reserve(std::min(text.size(), 4 * most) + kEllipsis.size());
  std::size_t spacing = 0;
  std::size_t codePoints = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // glib's reader takes a NUL for the end of the text.
    const gunichar c =
        text[at] == '\0' ? 0 : g_utf8_get_char_validated(text.data() + at, static_cast<gssize>(text.size() - at));
    const bool valid = c < 0x110000;
    const bool zeroWidth = valid && c != 0 && !breaksLine(c) && g_unichar_iszerowidth(c);
    if (codePoints == TextLayout::kMostLaidOutCodePoints || (!zeroWidth && spacing == most)) break;
    ++codePoints;
    if (!zeroWidth) ++spacing;
    const std::size_t length = valid ? static_cast<std::size_t>(g_utf8_skip[static_cast<guchar>(text[at])]) : 1;
    if (c == 0) {
      shown.append(kReplacement);
    } else if (oneLine && (c == '\t' || breaksLine(c))) {
      shown.push_back(' ');
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    } else {
      shown.append(text.substr(at, length));
    }
    at += length;
  }
  cut = at < text.size();
  if (cut) shown.append(kEllipsis);
  return shown;
}

}  // namespace

std::size_t mostShownCharacters(const Font& font, const TextLayout::Options& options) {
  constexpr double kNarrowestCharacter = 0.125;  // of the point size
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  double lines = options.numberOfLines > 0 ? options.numberOfLines : kUnbounded;
  if (options.maxHeight > 0.0) {
    const double lineHeight = font.lineHeight();
    // Pango keeps one line more than whole lines fit when the last is cut.
    if (lineHeight > 0.0) lines = std::min(lines, std::floor(options.maxHeight / lineHeight) + 1.0);
  }
  double perLine = kUnbounded;
  if (options.width > 0.0 && font.pointSize > 0.0) {
    perLine = std::ceil(options.width / (font.pointSize * kNarrowestCharacter)) + 1.0;
  }
  const double most = lines * perLine;
  return most < static_cast<double>(TextLayout::kMostLaidOutCharacters) ? static_cast<std::size_t>(most)
                                                                         : TextLayout::kMostLaidOutCharacters;
}

TextLayout::Options TextLayout::optionsWithin(const Rect& rect, TextAlignment alignment, int numberOfLines,
                                              LineBreakMode lineBreakMode) {
  Options options;
  options.width = rect.width();
  options.maxHeight = rect.height();
  options.numberOfLines = numberOfLines;
  options.alignment = alignment;
  options.lineBreakMode = lineBreakMode;
  return options;
}

TextLayout::TextLayout(std::string_view text, const Font& font, const Options& options)
    : layout_(pango_layout_new(layoutContext()), g_object_unref) {
  PangoLayout* layout = layout_.get();
  // Pango's own guess of the direction looks inside isolates, so a text
  // shown isolated could still turn the whole paragraph round.
  pango_layout_set_auto_dir(layout, FALSE);

  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description, font.pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);

  // What lies past the area never reaches pango; the cut ends in "…", which
  // shows when the kept part fits and is ellipsized with the rest when not.
  // Pango ellipsizes a paragraph at a time, so a one-line text is made one
  // paragraph: its end in "…" then stands for all that does not show.
  const std::string shown = laidOutText(text, mostShownCharacters(font, options), options.numberOfLines == 1, cut_);
  pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));

  if (options.width > 0.0) {
    pango_layout_set_width(layout, toPango(options.width));
    pango_layout_set_wrap(layout,
                          options.lineBreakMode == LineBreakMode::charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    // A line broken inside a word shows no hyphen that the text doesn't
    // have: in a web address it would read as part of the address.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  const bool limited = options.numberOfLines > 0 || options.maxHeight > 0.0;
  if (limited) {
    // A positive height limits the whole layout (a negative one would count
    // lines per paragraph, and texts may hold line breaks).
    double limit = options.maxHeight > 0.0 ? options.maxHeight : std::numeric_limits<double>::max();
    if (options.numberOfLines > 0) limit = std::min(limit, font.lineHeight() * options.numberOfLines);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout, toPango(limit + 0.01));
  }
  switch (options.alignment) {
    case TextAlignment::left:
      pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
      break;
    case TextAlignment::center:
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      break;
    case TextAlignment::right:
      pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
      break;
  }
  if (limited && !pango_layout_is_ellipsized(layout)) endInEllipsisWhenParagraphsDrop(shown);
}

void TextLayout::endInEllipsisWhenParagraphsDrop(std::string_view shown) {
  // Pango drops the paragraphs below the last line that fits without a "…":
  // it ellipsizes within a paragraph only. The last line shown then takes
  // one in their place, and is ellipsized itself when that does not fit.
  PangoLayout* layout = layout_.get();
  const int lines = pango_layout_get_line_count(layout);
  if (lines == 0) return;
  const PangoLayoutLine* last = pango_layout_get_line_readonly(layout, lines - 1);
  const auto end = static_cast<std::size_t>(last->start_index + last->length);
  // Only what the text holds counts: the "…" of a text cut before pango
  // stands for a rest unseen, which a text of blank lines past the bound
  // leaves as blank as the whole would.
  if (cut_) shown.remove_suffix(kEllipsis.size());
  bool dropped = false;
  for (std::size_t at = end; !dropped && at < shown.size();) {
    const gunichar c = g_utf8_get_char_validated(shown.data() + at, static_cast<gssize>(shown.size() - at));
    dropped = c >= 0x110000 || !g_unichar_isspace(c);
    at += dropped ? 0 : static_cast<std::size_t>(g_utf8_skip[static_cast<guchar>(shown[at])]);
  }
  if (!dropped) return;
  std::string ended;
  ended.reserve(end + kEllipsis.size());
  ended.append(shown.substr(0, end)).append(kEllipsis);
  pango_layout_set_text(layout, ended.data(), static_cast<int>(ended.size()));
  cut_ = true;
}

Size TextLayout::size() const {
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout_.get(), &width, &height);
  return {static_cast<double>(width) / PANGO_SCALE, static_cast<double>(height) / PANGO_SCALE};
}

bool TextLayout::isCut() const {
  return cut_ || pango_layout_is_ellipsized(layout_.get());
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
  // Drawn as laid out, without updating the layout for `cr`: cairo sets the
  // glyphs at the device's resolution, and the lines stay the measured ones.
  cairo_save(cr);
  cairo_move_to(cr, origin.x, origin.y);
  pango_cairo_show_layout(cr, layout_.get());
  cairo_restore(cr);
}

Size measureText(std::string_view text, const Font& font, Size within) {
  TextLayout::Options options;
  options.width = within.width;
  return TextLayout(text, font, options).size();
}

double Font::lineHeight() const {
  // The few fonts of a screen take turns at every draw; keep the last eight.
  struct Measured {
    Font font;
    double height;
  };
  thread_local std::vector<Measured> measured;
  for (const auto& known : measured) {
    if (known.font == *this) return known.height;
  }
  const double height = TextLayout("Xg", *this, {}).size().height;
  if (measured.size() == 8) measured.erase(measured.begin());
  measured.push_back({*this, height});
  return height;
}

}  // namespace platform
