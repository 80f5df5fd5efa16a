#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Autoresizing.h"
#include "platform/ui/Color.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace platform {

class Decoder;
class GestureRecognizer;
class ViewController;
class Window;

// A rectangle of the screen: geometry, hierarchy, its layer, drawing requests
// and touches. Views are made with View::make<T>(args...) (see Object).
//
// Geometry is in points. frame is in the parent's coordinates; bounds is the
// view's own, its origin the offset of the content (a scrolled view moves it).
// The parent holds its subviews, back to front; a view holds its parent weakly.
class View : public Responder {
 public:
  explicit View(const Rect& frame = {});
  // Reads frame, backgroundColor, alpha, hidden, clipsToBounds,
  // userInteractionEnabled, autoresizingMask, contentMode, tag, cornerRadius.
  explicit View(Decoder& decoder);
  ~View() override;

  Rect frame() const { return frame_; }
  // A change of size lays out the subviews by their autoresizing masks.
  void setFrame(const Rect& frame);
  Rect bounds() const { return {boundsOrigin_, frame_.size}; }
  void setBounds(const Rect& bounds);
  Point center() const { return frame_.center(); }
  void setCenter(Point center);

  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adds on top of the other subviews (moving it there when it is one already).
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  bool isDescendantOf(const View* view) const;
  // The window this view is in, or null when it is in none.
  std::shared_ptr<Window> window() const;
  std::shared_ptr<View> viewWithTag(int tag);

  const std::shared_ptr<Layer>& layer() const { return layer_; }
  std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
  void setBackgroundColor(std::optional<Color> color) { layer_->setBackgroundColor(color); }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) { alpha_ = alpha; }
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { contentMode_ = mode; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // Marks the view for a layout pass; the window runs it on the main loop soon after.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Runs the pending layout pass of this view and then of its subviews, now.
  void layoutIfNeeded();
  // Positions the subviews; the base does nothing (autoresizing is applied on resize).
  virtual void layoutSubviews() {}
  // The size the view would like within `size`; the base keeps its current size.
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();

  // Draws the view's own content into `rect` (its bounds) through
  // GraphicsContext::current(), after its background and before its layer's
  // sublayers and its subviews. The base draws nothing.
  virtual void draw(const Rect& rect);
  void setNeedsDisplay() { layer_->setNeedsDisplay(); }

  // Point and rectangle conversion between views of one tree; a null view
  // stands for the window (the root of the tree).
  Point convertPointTo(Point point, const View* view) const;
  Point convertPointFrom(Point point, const View* view) const;
  Rect convertRectTo(const Rect& rect, const View* view) const;
  Rect convertRectFrom(const Rect& rect, const View* view) const;

  // The deepest visible, interactive view under `point` (in this view's
  // coordinates): the frontmost subview that answers, else this view when
  // the point is inside it.
  virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
  virtual bool pointInside(Point point, const Event* event) const;
  std::shared_ptr<Responder> nextResponder() const override;
  // A turn of the mouse wheel over the view at `location` (its coordinates):
  // `deltaY` notches away from the user (negative towards), `deltaX` to the
  // right. True when the view used it; the base does not, and the window then
  // offers it to the view's parents.
  virtual bool scrollWheel(Point /*location*/, double /*deltaX*/, double /*deltaY*/) { return false; }

  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }

  // The controller whose root view this is, if any.
  std::shared_ptr<ViewController> owningViewController() const { return controller_.lock(); }

 protected:
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}

 private:
  friend class ViewController;
  void autoresize(Size oldParentSize, Size newParentSize);
  void notifyMovedToWindow();
  Point toRoot(Point point) const;
  Point fromRoot(Point point) const;

  Rect frame_;
  Point boundsOrigin_;
  std::shared_ptr<Layer> layer_ = std::make_shared<Layer>();
  bool hidden_ = false;
  double alpha_ = 1.0;
  bool userInteractionEnabled_ = true;
  unsigned autoresizingMask_ = Autoresizing::none;
  ContentMode contentMode_ = ContentMode::scaleToFill;
  int tag_ = 0;
  bool needsLayout_ = true;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
  std::weak_ptr<ViewController> controller_;
};

}  // namespace platform
