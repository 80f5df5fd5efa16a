#pragma once

namespace platform {

class GraphicsContext;
class Layer;
class View;

// Draws a view tree with cairo. For each visible view, in its parent's
// coordinates: its background (with its corner radius), its own content
// (View::draw, cut to its bounds), its layer's sublayers, then its subviews
// back to front; clipped to its (rounded) bounds when it clips, and faded as
// a group by its alpha.
class Painter {
 public:
  // Draws `view` with its frame's origin at the context's current origin
  // when `atOrigin` is false, or at the origin when true (snapshots).
  static void paint(View& view, GraphicsContext& context, bool atOrigin = false);
  static void paintLayer(Layer& layer, GraphicsContext& context);
};

}  // namespace platform
