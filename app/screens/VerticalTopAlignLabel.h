#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ui/Label.h"

namespace app {

// A label that sets its text at the top of its area instead of centring it
// vertically; everything else is the plain label's.
class VerticalTopAlignLabel : public platform::Label {
 public:
  using Label::Label;

  // Measures again only when the text, its look or the rectangle changed.
  void drawText(const platform::Rect& rect) override;

 private:
  struct Measured {
    std::uint64_t textLookVersion;
    platform::Rect within;
    platform::Rect textRect;
  };
  std::optional<Measured> measured_;
};

// The rectangle a top-aligned label hands to the plain label's drawing for
// `rect`: same origin and width, as high as `text` set in `font` within
// `rect`, its lines broken by `lineBreakMode` (at most `numberOfLines` lines
// when that is not 0). Without text, `rect` itself.
platform::Rect topAlignedTextRect(const platform::Rect& rect, const std::optional<std::string>& text,
                                  const platform::Font& font, int numberOfLines,
                                  platform::LineBreakMode lineBreakMode = platform::LineBreakMode::wordWrap);

}  // namespace app
