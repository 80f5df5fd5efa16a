/*
 * Tests view geometry and hierarchy: point conversion, hit testing, subview order, parent links,
 * window lookup, autoresizing, the deferred layout pass, the construction hook and layers. Each
 * test builds small view trees by frame. The fixture provides the manual main loop, which the
 * layout test drains to run pending passes.
 */
#include <gtest/gtest.h>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::Autoresizing;
using platform::Object;
using platform::Point;
using platform::Rect;
using platform::View;

class ViewTest : public testing_support::ManualTimeTest {};

TEST_F(ViewTest, ConvertsPointsAcrossNestedAndScrolledViews) {
  auto root = Object::make<View>(Rect{0, 0, 375, 667});
  auto panel = Object::make<View>(Rect{10, 20, 200, 300});
  auto inner = Object::make<View>(Rect{5, 7, 50, 50});
  auto other = Object::make<View>(Rect{100, 400, 100, 100});
  root->addSubview(panel);
  panel->addSubview(inner);
  root->addSubview(other);

  // Inner's origin in root is panel's (10,20) plus (5,7), which is (15,27), so (1,2) maps to
  // (16,29). Relative to other at (100,400) that same point is (-84,-371).
  EXPECT_EQ(inner->convertPointTo({1, 2}, root.get()), (Point{16, 29}));
  // A null target converts into the topmost ancestor's coordinates, here root's.
  EXPECT_EQ(inner->convertPointTo({1, 2}, nullptr), (Point{16, 29}));
  EXPECT_EQ(inner->convertPointTo({1, 2}, other.get()), (Point{-84, -371}));
  EXPECT_EQ(other->convertPointFrom({1, 2}, inner.get()), (Point{-84, -371}));
  EXPECT_EQ(root->convertPointTo({16, 29}, inner.get()), (Point{1, 2}));

  // A content offset (bounds origin) shifts what the subviews show.
  panel->setBounds({0, 30, 200, 300});
  // With panel's bounds origin at y 30, inner's origin lands at 10+5 = 15 and 20+7-30 = -3 in
  // root, while panel's frame stays unchanged.
  EXPECT_EQ(inner->convertPointTo({0, 0}, root.get()), (Point{15, -3}));
  EXPECT_EQ(panel->frame(), (Rect{10, 20, 200, 300}));
}

TEST_F(ViewTest, HitTestFindsFrontmostVisibleInteractiveView) {
  auto root = Object::make<View>(Rect{0, 0, 300, 300});
  auto back = Object::make<View>(Rect{0, 0, 200, 200});
  auto front = Object::make<View>(Rect{50, 50, 100, 100});
  auto child = Object::make<View>(Rect{10, 10, 20, 20});
  root->addSubview(back);
  root->addSubview(front);
  front->addSubview(child);

  // Later subviews are in front. In root, child spans 60 to 80, front 50 to 150 and back 0 to 200;
  // (350,10) lies outside root, which gives null.
  EXPECT_EQ(root->hitTest({70, 70}, nullptr), child);
  EXPECT_EQ(root->hitTest({100, 100}, nullptr), front);
  EXPECT_EQ(root->hitTest({20, 20}, nullptr), back);
  EXPECT_EQ(root->hitTest({250, 250}, nullptr), root);
  EXPECT_EQ(root->hitTest({350, 10}, nullptr), nullptr);

  child->setHidden(true);
  // Hidden, non-interactive and fully transparent views each drop out, and the hit falls to what
  // lies beneath.
  EXPECT_EQ(root->hitTest({70, 70}, nullptr), front);
  front->setUserInteractionEnabled(false);
  EXPECT_EQ(root->hitTest({70, 70}, nullptr), back);
  front->setUserInteractionEnabled(true);
  front->setAlpha(0.0);
  EXPECT_EQ(root->hitTest({70, 70}, nullptr), back);

  // A subview outside its parent's bounds is not reached through the parent.
  auto outside = Object::make<View>(Rect{120, 0, 50, 50});
  back->addSubview(outside);
  EXPECT_EQ(root->hitTest({250, 10}, nullptr), root);
}

TEST_F(ViewTest, HitTestCanBeReplacedBySubclasses) {
  // A view that never answers with itself, so touches on its empty area reach what lies beneath.
  class PassThrough : public View {
   public:
    using View::View;
    std::shared_ptr<View> hitTest(Point point, const platform::Event* event) override {
      auto hit = View::hitTest(point, event);
      // Returning null in place of itself makes the parent carry on as if the overlay had not been
      // hit.
      return hit.get() == this ? nullptr : hit;
    }
  };
  auto root = Object::make<View>(Rect{0, 0, 300, 300});
  auto overlay = Object::make<PassThrough>(Rect{0, 0, 300, 300});
  auto label = Object::make<View>(Rect{10, 10, 20, 20});
  root->addSubview(overlay);
  overlay->addSubview(label);
  EXPECT_EQ(root->hitTest({15, 15}, nullptr), label);
  // At (150,150) the overlay has no subview, so the hit falls through to root; at (15,15) label
  // still answers.
  EXPECT_EQ(root->hitTest({150, 150}, nullptr), root);
}

TEST_F(ViewTest, HierarchyOperations) {
  auto root = Object::make<View>();
  auto a = Object::make<View>();
  auto b = Object::make<View>();
  auto c = Object::make<View>();
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubview(c, 0);
  // The subview list runs back to front, so index 0 is the backmost view.
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
  root->bringSubviewToFront(c);
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
  root->addSubview(a);  // already a subview: moves to the front
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, c, a}));
  EXPECT_EQ(a->superview(), root);
  b->addSubview(a);  // moves between parents
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, c}));
  EXPECT_TRUE(a->isDescendantOf(root.get()));
  a->addSubview(root);  // a parent cannot become its descendant's child
  // The refused add leaves root where it was, with no superview.
  EXPECT_EQ(root->superview(), nullptr);
  c->removeFromSuperview();
  EXPECT_EQ(c->superview(), nullptr);
  // Only b remains, because a moved under b and c was removed.
  EXPECT_EQ(root->subviews().size(), 1u);

  // The parent link does not own: a dropped parent reads as absent.
  std::weak_ptr<View> weakRoot = root;
  root.reset();
  EXPECT_TRUE(weakRoot.expired());
  EXPECT_EQ(b->superview(), nullptr);
}

TEST_F(ViewTest, WindowIsFoundThroughAncestors) {
  auto window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
  auto view = Object::make<View>();
  auto child = Object::make<View>();
  view->addSubview(child);
  EXPECT_EQ(child->window(), nullptr);
  window->addSubview(view);
  // The window is found by walking up from child through view, so it appears and disappears with
  // view's membership.
  EXPECT_EQ(child->window(), window);
  view->removeFromSuperview();
  EXPECT_EQ(child->window(), nullptr);
}

struct AutoresizingCase {
  const char* name;
  unsigned mask;
  Rect before;
  Rect after;  // once the 320 x 568 parent becomes 568 x 320
};

TEST_F(ViewTest, AutoresizingFollowsParentResize) {
  // In the corner case only the left margin flexes horizontally, so it takes all 248 of the width
  // gain (275 + 248 = 523) and y stays 5. In the last case the 248 is shared by width 100 and
  // right margin 200 in proportion, giving a width of 100 + 248 × 100/300 ≈ 182.67 with x fixed at
  // 20.
  const AutoresizingCase cases[] = {
      {"fixed", Autoresizing::none, {5, 5, 40, 40}, {5, 5, 40, 40}},
      {"top right corner (left and bottom margins)",
       Autoresizing::flexibleLeftMargin | Autoresizing::flexibleBottomMargin,
       {275, 5, 40, 40},
       {523, 5, 40, 40}},
      {"bottom strip (width, both side margins, top margin)", 15, {5, 518, 310, 45}, {8.875, 270, 550.25, 45}},
      {"full size", Autoresizing::flexibleWidth | Autoresizing::flexibleHeight, {0, 0, 320, 568}, {0, 0, 568, 320}},
      {"width and right margin share by size",
       Autoresizing::flexibleWidth | Autoresizing::flexibleRightMargin,
       {20, 0, 100, 10},
       {20, 0, 100 + 248 * 100.0 / 300.0, 10}},
  };
  for (const auto& c : cases) {
    auto parent = Object::make<View>(Rect{0, 0, 320, 568});
    auto child = Object::make<View>(c.before);
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    parent->setFrame({0, 0, 568, 320});
    // A tolerance is used because shared margins give fractional sizes.
    EXPECT_NEAR(child->frame().x(), c.after.x(), 1e-9) << c.name;
    EXPECT_NEAR(child->frame().y(), c.after.y(), 1e-9) << c.name;
    EXPECT_NEAR(child->frame().width(), c.after.width(), 1e-9) << c.name;
    EXPECT_NEAR(child->frame().height(), c.after.height(), 1e-9) << c.name;
  }
}

TEST_F(ViewTest, LayoutPassRunsOnceOnTheMainLoopAfterChanges) {
  class Counting : public View {
   public:
    using View::View;
    void layoutSubviews() override { ++passes; }
    int passes = 0;
  };
  auto window = Object::make<platform::Window>(Rect{0, 0, 375, 667});
  auto view = Object::make<Counting>(Rect{0, 0, 100, 100});
  window->addSubview(view);
  loop().drain();
  EXPECT_EQ(view->passes, 1);
  view->setNeedsLayout();
  view->setFrame({0, 0, 120, 100});
  // Neither setNeedsLayout nor setFrame lays out at once; the next drain then runs a single pass
  // for both.
  EXPECT_EQ(view->passes, 1);
  loop().drain();
  EXPECT_EQ(view->passes, 2);
  view->setNeedsLayout();
  view->layoutIfNeeded();
  EXPECT_EQ(view->passes, 3);
  // layoutIfNeeded lays out at once only when a pass is pending, so the second call does nothing.
  view->layoutIfNeeded();
  EXPECT_EQ(view->passes, 3);
}

TEST_F(ViewTest, ConstructionHookRunsOnceWithTheSubclassOverride) {
  class Base : public View {
   public:
    using View::View;
    int baseRuns = 0;

   protected:
    void didConstruct() override { ++baseRuns; }
  };
  class Derived : public Base {
   public:
    using Base::Base;
    int derivedRuns = 0;

   protected:
    void didConstruct() override { ++derivedRuns; }
  };
  auto view = Object::make<Derived>(Rect{0, 0, 10, 10});
  // The hook runs once and reaches only the most-derived override, which does not call Base's. It
  // therefore runs after construction completes, since a virtual call inside a constructor would
  // reach only the class being built.
  EXPECT_EQ(view->derivedRuns, 1);
  EXPECT_EQ(view->baseRuns, 0);
  EXPECT_EQ(view->frame(), (Rect{0, 0, 10, 10}));
}

TEST_F(ViewTest, LayersInsertAtIndexZeroAndKnowTheirParent) {
  auto view = Object::make<View>(Rect{0, 0, 10, 10});
  auto first = std::make_shared<platform::Layer>();
  auto beneath = std::make_shared<platform::Layer>();
  view->layer()->addSublayer(first);
  view->layer()->insertSublayer(beneath, 0);
  // insertSublayer at index 0 puts the layer behind the one added first.
  EXPECT_EQ(view->layer()->sublayers(), (std::vector<std::shared_ptr<platform::Layer>>{beneath, first}));
  EXPECT_EQ(beneath->superlayer(), view->layer());
  beneath->removeFromSuperlayer();
  EXPECT_EQ(beneath->superlayer(), nullptr);
  EXPECT_EQ(view->layer()->sublayers().size(), 1u);
}

}  // namespace
