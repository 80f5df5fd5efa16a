#include "app/screens/VerticalTopAlignLabel.h"

#include <algorithm>

#include "platform/ui/TextMeasure.h"

namespace app {

platform::Rect topAlignedTextRect(const platform::Rect& rect, const std::optional<std::string>& text,
                                  const platform::Font& font, int numberOfLines) {
  if (!text) return rect;
  // Measured within the rectangle: a text taller than the area keeps the
  // area's height, so the plain drawing keeps the lines that fit.
  double height = std::min(platform::measureText(*text, font, rect.size).height, rect.height());
  if (numberOfLines != 0) height = std::min(height, font.lineHeight() * numberOfLines);
  return {rect.origin, {rect.width(), height}};
}

void VerticalTopAlignLabel::drawText(const platform::Rect& rect) {
  Label::drawText(topAlignedTextRect(rect, text(), font(), numberOfLines()));
}

}  // namespace app
