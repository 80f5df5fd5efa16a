#include "app/screens/VerticalTopAlignLabel.h"

#include <algorithm>

#include "platform/ui/TextLayout.h"

namespace app {

platform::Rect topAlignedTextRect(const platform::Rect& rect, const std::optional<std::string>& text,
                                  const platform::Font& font, int numberOfLines, platform::LineBreakMode lineBreakMode) {
  if (!text) return rect;
  // Measured within the rectangle, and only as far as it can show: a text
  // taller than the area keeps the area's height, so the plain drawing keeps
  // the lines that fit.
  platform::TextLayout::Options options;
  options.width = rect.width();
  options.maxHeight = rect.height();
  options.numberOfLines = numberOfLines;
  options.lineBreakMode = lineBreakMode;
  const platform::TextLayout layout(*text, font, options);
  double height = layout.isCut() ? rect.height() : std::min(layout.size().height, rect.height());
  if (numberOfLines != 0) height = std::min(height, font.lineHeight() * numberOfLines);
  return {rect.origin, {rect.width(), height}};
}

void VerticalTopAlignLabel::drawText(const platform::Rect& rect) {
  if (!measured_ || measured_->textLookVersion != textLookVersion() || measured_->within != rect) {
    measured_ = Measured{textLookVersion(), rect, topAlignedTextRect(rect, text(), font(), numberOfLines(), lineBreakMode())};
  }
  Label::drawText(measured_->textRect);
}

}  // namespace app
