/*
 * Renders view trees to images with Snapshot::render and checks chosen pixels. The tests cover a
 * rounded translucent panel over a photo, image content modes, custom layer and view drawing,
 * clipping and group alpha, label text drawn through an overridable drawText step, and text
 * measurement. Helpers compare colours within a tolerance, print a colour for failure messages,
 * and find the first and last pixel rows that hold dark ink within a column range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Snapshot.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"

namespace {

using platform::Color;
using platform::Image;
using platform::ImageRef;
using platform::Object;
using platform::Rect;

// Every channel must be within the tolerance, alpha included.
bool near(const Color& a, const Color& b, double tolerance = 0.03) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string text(const Color& c) {
  return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ", " +
         std::to_string(c.alpha) + ")";
}

// Rows of the picture (in pixels) that hold at least one dark pixel.
std::pair<int, int> inkRows(const Image& image, int x0, int x1) {
  int first = -1;
  int last = -1;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = x0; x < x1; ++x) {
      Color c = image.pixelAt(x, y);
      // A pixel counts as ink when it is mostly opaque and its red, green and blue add up to less
      // than 1.5. Finding one ink pixel settles the row, so the scan moves to the next row.
      if (c.alpha > 0.5 && c.red + c.green + c.blue < 1.5) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  // Both values are -1 when no row holds ink.
  return {first, last};
}

TEST(PainterTest, RoundedTranslucentPanelOverAnImageWithALabel) {
  const Color red{1, 0, 0, 1};
  const Color panelColor{62 / 255.0, 92 / 255.0, 111 / 255.0, 0.9};
  auto root = Object::make<platform::View>(Rect{0, 0, 200, 100});
  auto photo = Object::make<platform::ImageView>(Rect{0, 0, 200, 100});
  photo->setImage(Image::filled(10, 10, red));
  photo->setContentMode(platform::ContentMode::scaleAspectFill);
  auto panel = Object::make<platform::View>(Rect{20, 20, 160, 60});
  panel->layer()->setBackgroundColor(panelColor);
  panel->layer()->setCornerRadius(10);
  auto label = Object::make<platform::Label>(Rect{10, 10, 140, 40});
  label->setText("Cafe");
  label->setTextColor(Color::whiteColor());
  label->setFont(platform::Font::boldSystemFont(24));
  root->addSubview(photo);
  root->addSubview(panel);
  panel->addSubview(label);

  // Scale 2 doubles the 200 x 100 root to 400 x 200 pixels.
  auto image = platform::Snapshot::render(*root, 2.0);
  ASSERT_EQ(image->pixelWidth(), 400);
  ASSERT_EQ(image->pixelHeight(), 200);
  // Outside the panel: the photo.
  EXPECT_TRUE(near(image->pixelAt(10, 10), red)) << text(image->pixelAt(10, 10));
  // The panel's very corner is cut off by its radius: still the photo.
  EXPECT_TRUE(near(image->pixelAt(41, 41), red)) << text(image->pixelAt(41, 41));
  // Inside, away from the text: the panel colour at 0.9 over red.
  Color blended{0.9 * panelColor.red + 0.1, 0.9 * panelColor.green, 0.9 * panelColor.blue, 1.0};
  // Pixel (50, 150) is point (25, 75), inside the panel and outside the label, which spans points
  // 30 to 170 across and 30 to 70 down.
  EXPECT_TRUE(near(image->pixelAt(50, 150), blended)) << text(image->pixelAt(50, 150));
  // The label's white text lies inside its rectangle.
  int white = 0;
  // This pixel range is points 30 to 70 down and 30 to 170 across, the label's rectangle in root
  // coordinates.
  for (int y = 60; y < 140; ++y) {
    for (int x = 60; x < 340; ++x) {
      if (near(image->pixelAt(x, y), Color::whiteColor(), 0.1)) ++white;
    }
  }
  EXPECT_GT(white, 50);
}

TEST(PainterTest, ContentModesPlaceTheImage) {
  auto tall = Image::filled(10, 20, Color::blueColor());
  auto view = Object::make<platform::ImageView>(Rect{0, 0, 40, 20});
  view->setImage(tall);
  // The 10 x 20 image fits the 20-point height at scale 1, so it is 10 wide and centred from x 15
  // to 25.
  view->setContentMode(platform::ContentMode::scaleAspectFit);
  auto fit = platform::Snapshot::render(*view);
  EXPECT_EQ(fit->pixelAt(2, 10).alpha, 0.0);  // left of the fitted 10 x 20 image
  EXPECT_TRUE(near(fit->pixelAt(20, 10), Color::blueColor()));
  // The right margin is empty too.
  EXPECT_EQ(fit->pixelAt(37, 10).alpha, 0.0);

  // Filling scales the image by 4 so that it covers the whole 40 x 20 view, its excess cropped.
  view->setContentMode(platform::ContentMode::scaleAspectFill);
  auto fill = platform::Snapshot::render(*view);
  EXPECT_TRUE(near(fill->pixelAt(1, 1), Color::blueColor()));
  EXPECT_TRUE(near(fill->pixelAt(38, 18), Color::blueColor()));
}

TEST(PainterTest, LayersDrawBeneathSubviewsAndViewsCanDrawThemselves) {
  class Preview : public platform::Layer {
   public:
    void drawInContext(platform::GraphicsContext& context) override { context.fillRect(bounds(), Color{0, 1, 0, 1}); }
  };
  class Dot : public platform::View {
   public:
    using View::View;
    void draw(const Rect& rect) override { platform::GraphicsContext::current()->fillEllipse(rect, Color::redColor()); }
  };
  auto root = Object::make<platform::View>(Rect{0, 0, 100, 100});
  auto cover = Object::make<Dot>(Rect{40, 40, 20, 20});
  root->addSubview(cover);
  auto preview = std::make_shared<Preview>();
  preview->setFrame({0, 0, 100, 100});
  // Index 0 puts the preview below the layers of the root's subviews.
  root->layer()->insertSublayer(preview, 0);
  auto image = platform::Snapshot::render(*root);
  EXPECT_TRUE(near(image->pixelAt(5, 5), Color{0, 1, 0, 1}));
  // The dot's own drawing lands on top of the green preview.
  EXPECT_TRUE(near(image->pixelAt(50, 50), Color::redColor()));
  EXPECT_TRUE(near(image->pixelAt(41, 41), Color{0, 1, 0, 1}));  // outside the dot's circle
}

TEST(PainterTest, ClippingAndAlphaApplyToTheWholeSubtree) {
  auto root = Object::make<platform::View>(Rect{0, 0, 100, 100});
  auto clip = Object::make<platform::View>(Rect{0, 0, 50, 50});
  clip->setClipsToBounds(true);
  clip->setAlpha(0.5);
  auto child = Object::make<platform::View>(Rect{0, 0, 100, 100});
  child->setBackgroundColor(Color::blackColor());
  root->addSubview(clip);
  clip->addSubview(child);
  auto image = platform::Snapshot::render(*root);
  // The black child is drawn at half alpha because the clip view's alpha applies to its whole
  // subtree.
  EXPECT_NEAR(image->pixelAt(10, 10).alpha, 0.5, 0.01);
  // The child reaches to 100, but nothing is drawn past the clip view's 50-point bounds.
  EXPECT_EQ(image->pixelAt(70, 70).alpha, 0.0);
}

// Draws its text at the top of its area: the text rectangle is only as high
// as the text (capped at numberOfLines lines).
class TopAlignedLabel : public platform::Label {
 public:
  using Label::Label;
  // Shrinks the rectangle handed to the base class so that the base, which centres its text,
  // places it at the top.
  void drawText(const Rect& rect) override {
    if (!text()) {
      Label::drawText(rect);
      return;
    }
    double height = platform::measureText(*text(), font(), rect.size).height;
    // A numberOfLines of 0 means no cap; with five lines of text and a cap of 2, the height
    // becomes 2 x lineHeight.
    if (numberOfLines() != 0) height = std::min(height, font().lineHeight() * numberOfLines());
    Label::drawText({rect.x(), rect.y(), rect.width(), height});
  }
};

TEST(PainterTest, LabelTextGoesThroughAnOverridableDrawTextStep) {
  auto font = platform::Font::systemFont(20);
  double line = font.lineHeight();
  // A 20-point font has a line height between 20 and 30.
  EXPECT_GT(line, 20.0);
  EXPECT_LT(line, 30.0);

  auto centred = Object::make<platform::Label>(Rect{0, 0, 200, line * 3});
  auto top = Object::make<TopAlignedLabel>(Rect{0, 0, 200, line * 3});
  for (const std::shared_ptr<platform::Label>& label : {centred, std::static_pointer_cast<platform::Label>(top)}) {
    label->setText("One line");
    label->setFont(font);
    label->setNumberOfLines(3);
  }
  auto [centredFirst, centredLast] = inkRows(*platform::Snapshot::render(*centred), 0, 200);
  auto [topFirst, topLast] = inkRows(*platform::Snapshot::render(*top), 0, 200);
  // In a rectangle three lines high, the base class draws one line in the middle third.
  EXPECT_GT(centredFirst, line);  // the base centres the line: it starts in the middle third
  EXPECT_LT(centredLast, 2 * line);
  EXPECT_LT(topFirst, line * 0.5);  // the subclass draws on the first line
  EXPECT_LT(topLast, line);

  // Two lines at most: five lines of text stop after the second line.
  top->setText("one\ntwo\nthree\nfour\nfive");
  top->setNumberOfLines(2);
  // The frame is six lines high, so only the cap can stop the text after two lines.
  top->setFrame({0, 0, 200, line * 6});
  auto [fiveFirst, fiveLast] = inkRows(*platform::Snapshot::render(*top), 0, 200);
  EXPECT_LT(fiveFirst, line * 0.5);
  EXPECT_LT(fiveLast, 2 * line);
  EXPECT_GT(fiveLast, line);

  // Without text the label draws nothing.
  top->setText(std::nullopt);
  // With no text, the override hands the base the full rectangle and nothing is drawn.
  EXPECT_EQ(inkRows(*platform::Snapshot::render(*top), 0, 200).first, -1);
}

TEST(PainterTest, TextMeasurementWrapsToTheWidth) {
  auto font = platform::Font::systemFont(17);
  double line = font.lineHeight();
  auto one = platform::measureText("Cafe", font, {300, 100});
  EXPECT_NEAR(one.height, line, 0.01);
  auto wrapped = platform::measureText("a long text that wraps over several lines in a narrow box", font, {80, 10});
  EXPECT_GT(wrapped.height, 3 * line - 0.01);  // the full height, beyond the given height
  EXPECT_LE(wrapped.width, 80.0);
  // Empty text still measures one line high.
  EXPECT_NEAR(platform::measureText("", font, {80, 10}).height, line, 0.01);
}

}  // namespace
