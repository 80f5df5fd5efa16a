#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/TextMeasure.h"

namespace platform {
namespace {

cairo_t* measuringContext() {
  thread_local std::unique_ptr<cairo_t, void (*)(cairo_t*)> context = [] {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    return std::unique_ptr<cairo_t, void (*)(cairo_t*)>(cr, cairo_destroy);
  }();
  return context.get();
}

void makeUnhinted(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
}

int toPango(double points) {
  return static_cast<int>(std::lround(points * PANGO_SCALE));
}

}  // namespace

TextLayout::TextLayout(cairo_t* cr, std::string_view text, const Font& font, const Options& options)
    : layout_(pango_cairo_create_layout(cr != nullptr ? cr : measuringContext()), g_object_unref) {
  PangoLayout* layout = layout_.get();
  makeUnhinted(pango_layout_get_context(layout));
  pango_layout_context_changed(layout);

  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description, font.pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);

  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  if (options.width > 0.0) {
    pango_layout_set_width(layout, toPango(options.width));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  if (options.numberOfLines > 0 || options.maxHeight > 0.0) {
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
}

Size TextLayout::size() const {
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout_.get(), &width, &height);
  return {static_cast<double>(width) / PANGO_SCALE, static_cast<double>(height) / PANGO_SCALE};
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
  cairo_save(cr);
  cairo_move_to(cr, origin.x, origin.y);
  pango_cairo_update_layout(cr, layout_.get());
  pango_cairo_show_layout(cr, layout_.get());
  cairo_restore(cr);
}

Size measureText(std::string_view text, const Font& font, Size within) {
  TextLayout::Options options;
  options.width = within.width;
  return TextLayout(nullptr, text, font, options).size();
}

double Font::lineHeight() const {
  thread_local Font cachedFont{"", -1.0, false};
  thread_local double cachedHeight = 0.0;
  if (!(cachedFont == *this)) {
    cachedHeight = TextLayout(nullptr, "Xg", *this, {}).size().height;
    cachedFont = *this;
  }
  return cachedHeight;
}

}  // namespace platform
