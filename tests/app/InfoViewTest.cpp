/*
 * Checks three things about the place info screens. Each loadView on an InfoView owner builds a
 * separate panel with all six outlets connected, while the owner itself gains none.
 * topAlignedTextRect keeps the area's origin and width and takes its height from the text, the
 * line cap and the area. A top-aligned label draws its text near its top edge. firstInkedRow
 * serves the last test by rendering a view and scanning its rows top-down for the first mostly
 * opaque pixel.
 */
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/screens/AppClasses.h"
#include "app/screens/InfoView.h"
#include "app/screens/VerticalTopAlignLabel.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/TextMeasure.h"

namespace {

using platform::Font;
using platform::Rect;

TEST(InfoView, EveryLoadGivesANewPanelWithItsSixOutlets) {
  app::registerAppClasses();
  auto owner = platform::View::make<app::InfoView>();
  // Two loads from the same owner, so the test can tell whether loadView reuses anything between
  // calls.
  auto first = owner->loadView();
  auto second = owner->loadView();
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  // The panel is a new object built from the view file, never the owner that asked for it.
  EXPECT_NE(first, owner);
  for (const auto& panel : {first, second}) {
    EXPECT_TRUE(panel->lblTitle.lock() && panel->lblAddress.lock() && panel->lblPhoneNumber.lock() &&
                panel->lblWebsite.lock() && panel->lblOpen.lock() && panel->imagePlace.lock());
  }
  // Distinct title labels show the two panels share no subviews, not just distinct containers.
  EXPECT_NE(first->lblTitle.lock(), second->lblTitle.lock());
  // Loading fills the outlets of the returned panel only; the owner stays empty and unwired.
  EXPECT_FALSE(owner->lblTitle.lock());
  EXPECT_TRUE(owner->subviews().empty());
}

TEST(VerticalTopAlignLabel, TheTextGetsARectangleFromTheTopAsHighAsItsLines) {
  const Font font = Font::systemFont(14);
  const double line = font.lineHeight();
  const Rect area{10, 20, 120, 200};
  const std::string fiveLines = "one\ntwo\nthree\nfour\nfive";
  const std::string longText =
      "A long description of a place that wraps over several lines of this narrow label and then some more";
  // One row per way the height is chosen; numberOfLines 0 means no cap on the line count.
  struct Case {
    const char* name;
    std::optional<std::string> text;
    int numberOfLines;
    double height;
  };
  // The rows trace the rule. No text fills the area. One line in a three-line label gets one line
  // height, not three. Five lines capped at 2 get 2 * line. Uncapped text gets its measured
  // height. Text taller than 200 falls back to the area's 200.
  const Case cases[] = {
      {"no text: the whole area", std::nullopt, 2, area.height()},
      {"one line in a three-line label", std::string("Cafe"), 3, line},
      {"five lines capped at two", fiveLines, 2, 2 * line},
      {"five lines, no cap", fiveLines, 0, platform::measureText(fiveLines, font, area.size).height},
      {"long text, no cap", longText, 0, platform::measureText(longText, font, area.size).height},
      {"taller than the area: the area", longText + longText + longText, 0, area.height()},
  };
  for (const auto& c : cases) {
    Rect rect = app::topAlignedTextRect(area, c.text, font, c.numberOfLines);
    // Only the height varies: origin and width always match the area, so the text hangs from the
    // top edge.
    EXPECT_EQ(rect.origin, area.origin) << c.name;
    EXPECT_EQ(rect.width(), area.width()) << c.name;
    // A tolerance of 1e-9 absorbs floating-point rounding in the line-height products.
    EXPECT_NEAR(rect.height(), c.height, 1e-9) << c.name;
  }
  // Guards the long-text row: without real wrapping it would be a one-line case and test nothing
  // new.
  EXPECT_GT(platform::measureText(longText, font, area.size).height, 3 * line) << "the long text wraps";
}

// The first pixel row with ink, at scale 1.
int firstInkedRow(platform::View& view) {
  // Scale 1 makes one pixel row equal one point, so the row numbers below compare directly with
  // the 60-point frame.
  auto image = platform::Snapshot::render(view, 1.0);
  for (int y = 0; y < image->pixelHeight(); ++y) {
    for (int x = 0; x < image->pixelWidth(); ++x) {
      // Alpha above one half counts as ink, so faint antialiasing at glyph edges does not move the
      // first row.
      if (image->pixelAt(x, y).alpha > 0.5) return y;
    }
  }
  // -1 means nothing was drawn, which the caller rejects with ASSERT_GE.
  return -1;
}

TEST(VerticalTopAlignLabel, AOneLineTextStandsOnTheFirstLineNotInTheMiddle) {
  auto top = platform::View::make<app::VerticalTopAlignLabel>(Rect{0, 0, 200, 60});
  auto plain = platform::View::make<platform::Label>(Rect{0, 0, 200, 60});
  // Both labels get identical font, line count and text through the Label base, so only the class
  // differs.
  for (platform::Label* label : {static_cast<platform::Label*>(top.get()), plain.get()}) {
    label->setFont(Font::systemFont(14));
    label->setNumberOfLines(3);
    label->setText("Cafe");
  }
  const int topRow = firstInkedRow(*top);
  ASSERT_GE(topRow, 0);
  // The top-aligned text starts within the first 6 rows of the 60-point frame.
  EXPECT_LT(topRow, 6);
  // The plain label's ink starts more than 15 rows lower, which the test name reads as text
  // sitting in the middle.
  EXPECT_GT(firstInkedRow(*plain), topRow + 15);
}

}  // namespace
