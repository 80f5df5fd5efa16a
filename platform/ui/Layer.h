#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform {

class GraphicsContext;

// A drawn rectangle. Every view has one (its backing layer: its background
// colour and corner radius); further layers added to a view's layer are drawn
// after the view's own content and beneath all of its subviews, in sublayer
// order. A subclass draws itself by overriding drawInContext().
class Layer : public std::enable_shared_from_this<Layer> {
 public:
  virtual ~Layer() = default;

  // Position in the parent layer's coordinates (for a sublayer of a view's
  // layer: the view's bounds coordinates). Unused for a view's own layer.
  Rect frame() const { return frame_; }
  void setFrame(const Rect& frame) { frame_ = frame; }
  Rect bounds() const { return {0.0, 0.0, frame_.width(), frame_.height()}; }

  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  double opacity() const { return opacity_; }
  void setOpacity(double opacity) { opacity_ = opacity; }

  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  void addSublayer(const std::shared_ptr<Layer>& layer);
  // Index 0 is drawn first, beneath the later sublayers.
  void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
  void removeFromSuperlayer();

  // Asks for a redraw; the hosts redraw every frame, so this only records it.
  void setNeedsDisplay() { needsDisplay_ = true; }
  bool needsDisplay() const { return needsDisplay_; }

  // Draws the layer's own content into its bounds (the context's origin is the
  // layer's top left corner). The base draws nothing.
  virtual void drawInContext(GraphicsContext& context);

 private:
  Rect frame_;
  std::optional<Color> backgroundColor_;
  double cornerRadius_ = 0.0;
  bool masksToBounds_ = false;
  bool hidden_ = false;
  double opacity_ = 1.0;
  bool needsDisplay_ = false;
  std::weak_ptr<Layer> superlayer_;
  std::vector<std::shared_ptr<Layer>> sublayers_;
};

}  // namespace platform
