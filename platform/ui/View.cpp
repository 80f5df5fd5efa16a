/*
 * Implements a view's geometry, tree, layout requests, coordinate conversion and hit testing. A
 * change of frame size autoresizes the subviews and marks layout; setNeedsLayout forwards the
 * request to the window found by walking up the tree. layoutIfNeeded later runs the pass parent
 * first, bracketed by the owning controller's callbacks. Insertion and removal keep the parent's
 * strong list and the child's weak back link in step, and send window notifications only when the
 * window changes. Conversions pass through root coordinates, with each level adding its frame
 * origin less its bounds origin.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/ui/Decoder.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform {

View::View(const Rect& frame) : frame_(frame) {}

// Every key is optional, and a missing one keeps the member's default. Background colour, clipping
// and corner radius go to the layer, which the member initialiser has already created.
View::View(Decoder& decoder) {
  if (auto frame = decoder.decodeRect("frame")) frame_ = *frame;
  if (auto color = decoder.decodeColor("backgroundColor")) setBackgroundColor(*color);
  if (auto alpha = decoder.decodeDouble("alpha")) alpha_ = *alpha;
  if (auto hidden = decoder.decodeBool("hidden")) hidden_ = *hidden;
  if (auto clips = decoder.decodeBool("clipsToBounds")) setClipsToBounds(*clips);
  if (auto enabled = decoder.decodeBool("userInteractionEnabled")) userInteractionEnabled_ = *enabled;
  if (auto mask = decoder.decodeInt("autoresizingMask")) autoresizingMask_ = static_cast<unsigned>(*mask);
  // The decoded value indexes kModes, so kModes must list the modes in the same order as these
  // names.
  if (auto mode = decoder.decodeEnum("contentMode", {"scaleToFill", "scaleAspectFit", "scaleAspectFill", "center"})) {
    static constexpr ContentMode kModes[] = {ContentMode::scaleToFill, ContentMode::scaleAspectFit,
                                             ContentMode::scaleAspectFill, ContentMode::center};
    contentMode_ = kModes[*mode];
  }
  if (auto tag = decoder.decodeInt("tag")) tag_ = *tag;
  if (auto radius = decoder.decodeDouble("cornerRadius")) layer_->setCornerRadius(*radius);
  if (auto identifier = decoder.decodeString("accessibilityIdentifier")) accessibilityIdentifier_ = *identifier;
}

View::~View() = default;

void View::setFrame(const Rect& frame) {
  // An identical frame returns at once, so no layout is requested.
  if (frame == frame_) return;
  Size oldSize = frame_.size;
  frame_ = frame;
  // A pure move neither autoresizes subviews nor requests layout.
  if (oldSize == frame.size) return;
  // Subviews are resized against the old and new sizes before layout is marked, so layoutSubviews
  // sees the autoresized frames.
  for (const auto& subview : subviews_) subview->autoresize(oldSize, frame.size);
  setNeedsLayout();
}

// The bounds origin is stored as given, and the size goes into the frame, which stays centred on
// the old centre. For example, centre (50,50) with bounds size 40x20 gives frame (30,40,40,20).
void View::setBounds(const Rect& bounds) {
  boundsOrigin_ = bounds.origin;
  Point c = center();
  setFrame({c.x - bounds.width() * 0.5, c.y - bounds.height() * 0.5, bounds.width(), bounds.height()});
}

// Keeps the size and moves the origin so the frame's centre lands on `center`.
void View::setCenter(Point center) {
  setFrame({center.x - frame_.width() * 0.5, center.y - frame_.height() * 0.5, frame_.width(), frame_.height()});
}

Size View::sizeThatFits(Size) const {
  return frame_.size;
}

// Keeps the origin and takes the size from sizeThatFits, which in the base is the current size.
void View::sizeToFit() {
  Size size = sizeThatFits(frame_.size);
  setFrame({frame_.origin, size});
}

namespace {

// Shares a change of the parent's length among the flexible parts of one axis
// (leading margin, length, trailing margin) in proportion to their sizes.
void resizeAxis(double& position, double& length, double oldParent, double newParent, bool flexLead, bool flexLength,
                bool flexTrail) {
  double delta = newParent - oldParent;
  // Returns when the parent's length is unchanged or no part of this axis is flexible.
  if (delta == 0.0 || !(flexLead || flexLength || flexTrail)) return;
  double lead = position;
  double trail = oldParent - position - length;
  // A part that is negative, as when the view hangs outside its parent, counts as zero in the
  // total.
  double total = (flexLead ? std::max(lead, 0.0) : 0.0) + (flexLength ? std::max(length, 0.0) : 0.0) +
                 (flexTrail ? std::max(trail, 0.0) : 0.0);
  int count = int(flexLead) + int(flexLength) + int(flexTrail);
  auto share = [&](bool flexible, double value) {
    if (!flexible) return 0.0;
    // When every flexible part is zero or negative, the change is split evenly among them.
    // Example: the parent grows from 100 to 120, with position 10, length 60 and trailing 30, and
    // length and trailing flexible. The total is 90, so the length gains 20*60/90, about 13.33,
    // and the position stays at 10.
    return total > 0.0 ? delta * std::max(value, 0.0) / total : delta / count;
  };
  double leadShare = share(flexLead, lead);
  double lengthShare = share(flexLength, length);
  position += leadShare;
  // The trailing margin is not stored and absorbs whatever is left. The length is clamped at zero
  // when the parent shrinks.
  length = std::max(0.0, length + lengthShare);
}

}  // namespace

// The two axes resize independently from the current frame. setFrame then cascades to this view's
// own subviews when its size changed.
void View::autoresize(Size oldParentSize, Size newParentSize) {
  unsigned m = autoresizingMask_;
  if (m == Autoresizing::none) return;
  Rect f = frame_;
  double x = f.x(), y = f.y(), w = f.width(), h = f.height();
  resizeAxis(x, w, oldParentSize.width, newParentSize.width, m & Autoresizing::flexibleLeftMargin,
             m & Autoresizing::flexibleWidth, m & Autoresizing::flexibleRightMargin);
  resizeAxis(y, h, oldParentSize.height, newParentSize.height, m & Autoresizing::flexibleTopMargin,
             m & Autoresizing::flexibleHeight, m & Autoresizing::flexibleBottomMargin);
  setFrame({x, y, w, h});
}

void View::addSubview(const std::shared_ptr<View>& view) {
  // Inserting at the current count places the view frontmost.
  insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
  // Refuses null, this view itself, and any ancestor of this view, since inserting one would make
  // a cycle.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  // The local copy keeps the view alive while it is erased from one list and not yet inserted into
  // the other, even when the caller's pointer is that list's own element.
  auto keep = view;
  // The window is read before the move, so the notification below fires only on a real change.
  auto oldWindow = keep->window();
  if (keep->superview().get() == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), keep);
    std::size_t oldIndex = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // Erasing shifts later elements down, so the view lands just below the element that held
    // `index` before. Moving b to 3 in [a,b,c,d] gives [a,c,b,d].
    if (index > oldIndex) --index;
  } else {
    if (auto parent = keep->superview()) {
      auto& siblings = parent->subviews_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
      parent->setNeedsLayout();
    }
    // The weak back link is set only here, because a reorder within the same parent keeps it.
    keep->superview_ = std::static_pointer_cast<View>(shared_from_this());
  }
  // An index past the end clamps to the front.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  // didMoveToSuperview runs even for a reorder within the same parent. Both the child and this
  // view are marked for layout.
  keep->didMoveToSuperview();
  if (keep->window() != oldWindow) keep->notifyMovedToWindow();
  keep->setNeedsLayout();
  setNeedsLayout();
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  // When `sibling` is not a subview, the index equals the count, so the view goes frontmost.
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  insertSubview(view, static_cast<std::size_t>(it - subviews_.begin()));
}

void View::removeFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  // Holds this view alive, because the parent's list may own its last strong reference.
  auto keep = std::static_pointer_cast<View>(shared_from_this());
  // Read before detaching, since afterwards window() finds none.
  bool wasInWindow = window() != nullptr;
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  superview_.reset();
  parent->setNeedsLayout();
  didMoveToSuperview();
  if (wasInWindow) notifyMovedToWindow();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // The rotation moves the view to the end, which is the front, keeping the others' order. No
  // layout is requested and no notification is sent.
  std::rotate(it, it + 1, subviews_.end());
}

bool View::isDescendantOf(const View* view) const {
  // Starts from this view, so a view counts as its own descendant.
  for (const View* v = this; v != nullptr; v = v->superview_.lock().get()) {
    if (v == view) return true;
  }
  return false;
}

std::shared_ptr<Window> View::window() const {
  // Walks up through the parents, and a view that is itself a Window returns itself.
  std::shared_ptr<const View> v = std::static_pointer_cast<const View>(shared_from_this());
  while (v) {
    if (auto window = std::dynamic_pointer_cast<const Window>(v)) return std::const_pointer_cast<Window>(window);
    v = v->superview();
  }
  return nullptr;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // Depth-first search with this view first, then the subviews back to front, returning the first
  // match. Because the default tag is 0, viewWithTag(0) usually returns this view.
  if (tag_ == tag) return std::static_pointer_cast<View>(shared_from_this());
  for (const auto& subview : subviews_) {
    if (auto found = subview->viewWithTag(tag)) return found;
  }
  return nullptr;
}

void View::notifyMovedToWindow() {
  didMoveToWindow();
  // Iterates over a copy, so a didMoveToWindow that changes the list cannot disturb the loop. Each
  // parent is notified before its children.
  auto children = subviews_;
  for (const auto& subview : children) subview->notifyMovedToWindow();
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  // Outside a window only the flag is set, and a later layoutIfNeeded from an ancestor picks it
  // up.
  if (auto w = window()) w->scheduleLayout();
}

void View::layoutIfNeeded() {
  if (needsLayout_) {
    // The flag is cleared before layoutSubviews, so a setNeedsLayout made during the pass is kept
    // as a new request rather than lost.
    needsLayout_ = false;
    auto controller = controller_.lock();
    if (controller) controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller) controller->viewDidLayoutSubviews();
  }
  // Children are visited from a copy, even when this view had no pass pending.
  auto children = subviews_;
  for (const auto& subview : children) subview->layoutIfNeeded();
}

void View::draw(const Rect&) {}

Point View::toRoot(Point point) const {
  for (const View* v = this; v != nullptr; v = v->superview_.lock().get()) {
    // Stops at the parentless root, whose frame is not applied, so root coordinates are window
    // coordinates. Example: a child of the root at frame origin (10,20) with bounds origin (0,5)
    // maps (1,1) to (11,16).
    if (v->superview_.expired()) break;
    point = {v->frame_.x() + point.x - v->boundsOrigin_.x, v->frame_.y() + point.y - v->boundsOrigin_.y};
  }
  return point;
}

Point View::fromRoot(Point point) const {
  std::vector<const View*> chain;
  // Collects the chain bottom-up, then undoes toRoot top-down, starting from the root's child.
  for (const View* v = this; v != nullptr; v = v->superview_.lock().get()) {
    if (v->superview_.expired()) break;
    chain.push_back(v);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const View* v = *it;
    point = {point.x - v->frame_.x() + v->boundsOrigin_.x, point.y - v->frame_.y() + v->boundsOrigin_.y};
  }
  return point;
}

Point View::convertPointTo(Point point, const View* view) const {
  Point root = toRoot(point);
  // Views in one tree share a root, so going through root coordinates converts between any two of
  // them.
  return view != nullptr ? view->fromRoot(root) : root;
}

Point View::convertPointFrom(Point point, const View* view) const {
  Point root = view != nullptr ? view->toRoot(point) : point;
  return fromRoot(root);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const {
  // Conversions are pure translations, so only the origin moves and the size is kept.
  return {convertPointTo(rect.origin, view), rect.size};
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
  return {convertPointFrom(rect.origin, view), rect.size};
}

std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
  // Hidden views, non-interactive views and views with alpha below 0.01 reject the point, and so
  // does their whole subtree.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
  // A point outside the bounds stops the descent, so parts of subviews lying outside this view
  // cannot be hit.
  if (!pointInside(point, event)) return nullptr;
  // Walks front to back, so the frontmost answering subview wins. Each subview's point gets the
  // same one-level translation as fromRoot.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    const auto& subview = *it;
    Point local{point.x - subview->frame_.x() + subview->boundsOrigin_.x,
                point.y - subview->frame_.y() + subview->boundsOrigin_.y};
    if (auto hit = subview->hitTest(local, event)) return hit;
  }
  return std::static_pointer_cast<View>(shared_from_this());
}

bool View::pointInside(Point point, const Event*) const {
  return bounds().contains(point);
}

std::shared_ptr<Responder> View::nextResponder() const {
  // The owning controller comes before the superview in the responder chain.
  if (auto controller = controller_.lock()) return controller;
  return superview();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // Detaches the recognizer from its previous view first, so it sits in at most one list.
  // Re-adding it to the same view moves it to the end.
  if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer);
  gestureRecognizers_.push_back(recognizer);
  recognizer->view_ = std::static_pointer_cast<View>(shared_from_this());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
  // A recognizer that is not attached here is ignored.
  if (it == gestureRecognizers_.end()) return;
  (*it)->view_.reset();
  gestureRecognizers_.erase(it);
}

}  // namespace platform
