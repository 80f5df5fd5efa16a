/*
 * Paints a view tree into the cairo context that a GraphicsContext wraps, recursing through views
 * and their layers' sublayers. Each call brackets its work in cairo_save and cairo_restore, so the
 * translations and clips made for one node never reach its siblings. A node with an opacity below
 * one is drawn into a pushed group that is then painted with that alpha.
 */
#include "platform/render/Painter.h"

#include <cairo.h>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace platform {

void Painter::paintLayer(Layer& layer, GraphicsContext& context) {
  // A hidden or fully transparent node is skipped along with everything under it.
  if (layer.isHidden() || layer.opacity() <= 0.0) return;
  cairo_t* cr = context.cairo();
  cairo_save(cr);
  Rect frame = layer.frame();
  cairo_translate(cr, frame.x(), frame.y());
  bool faded = layer.opacity() < 1.0;
  if (faded) cairo_push_group(cr);
  Rect bounds = layer.bounds();
  if (auto color = layer.backgroundColor()) context.fillRect(bounds, *color, layer.cornerRadius());
  if (layer.masksToBounds()) context.clipToRect(bounds, layer.cornerRadius());
  layer.drawInContext(context);
  for (const auto& sublayer : layer.sublayers()) paintLayer(*sublayer, context);
  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, layer.opacity());
  }
  cairo_restore(cr);
}

void Painter::paint(View& view, GraphicsContext& context, bool atOrigin) {
  if (view.isHidden() || view.alpha() <= 0.0) return;
  cairo_t* cr = context.cairo();
  cairo_save(cr);
  if (!atOrigin) cairo_translate(cr, view.frame().x(), view.frame().y());
  bool faded = view.alpha() < 1.0;
  if (faded) cairo_push_group(cr);

  const Layer& layer = *view.layer();
  // The background and the clip use the frame's size at the local origin, before the bounds origin
  // shifts the content.
  Rect local{0.0, 0.0, view.frame().width(), view.frame().height()};
  if (auto color = layer.backgroundColor()) context.fillRect(local, *color, layer.cornerRadius());
  if (view.clipsToBounds()) context.clipToRect(local, layer.cornerRadius());
  Point origin = view.bounds().origin;
  // Shifting by minus the bounds origin is what scrolls the content: a bounds origin of (0, 40)
  // draws the children 40 points higher.
  cairo_translate(cr, -origin.x, -origin.y);

  // The inner save keeps the clip to the bounds for View::draw alone; sublayers and subviews are
  // cut only when the view clips.
  cairo_save(cr);
  context.clipToRect(view.bounds());
  view.draw(view.bounds());
  cairo_restore(cr);
  for (const auto& sublayer : layer.sublayers()) paintLayer(*sublayer, context);
  for (const auto& subview : view.subviews()) paint(*subview, context);

  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, view.alpha());
  }
  cairo_restore(cr);
}

}  // namespace platform
