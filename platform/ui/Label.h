#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/LineBreakMode.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/View.h"

namespace platform {

class TextLayout;

// A view that shows a text. It takes no touches unless told to.
class Label : public View {
 public:
  explicit Label(const Rect& frame = {});
  // Reads text, font, textColor, textAlignment ("left", "center", "right"), numberOfLines and
  // lineBreakMode ("wordWrap", "charWrap").
  explicit Label(Decoder& decoder);

  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text);
  const Font& font() const { return font_; }
  void setFont(const Font& font) {
    font_ = font;
    textLookChanged();
  }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color) { textColor_ = color; }
  TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(TextAlignment alignment) {
    textAlignment_ = alignment;
    textLookChanged();
  }
  // Most lines shown; 0 means as many as fit.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines) {
    numberOfLines_ = lines;
    textLookChanged();
  }
  // Where lines wrap; a text cut at the last line ends in "…" either way.
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    textLookChanged();
  }

  // Draws through drawText() with the bounds.
  void draw(const Rect& rect) override;
  // Draws the text into `rect`, wrapped to its width, vertically centred and
  // cut to the lines that fit, only as much of it laid out as can show. The
  // layout is kept for the next drawing while the text, its look and the
  // rectangle's size stay. Subclasses change the rectangle and call this.
  virtual void drawText(const Rect& rect);
  Size sizeThatFits(Size size) const override;

 protected:
  // Counts the changes of the text and of what lays it out (font, alignment,
  // lines, line breaks), for subclasses that keep measurements of their own.
  std::uint64_t textLookVersion() const { return textLookVersion_; }

 private:
  void textLookChanged() {
    ++textLookVersion_;
    laidOut_.reset();
  }

  std::optional<std::string> text_;
  Font font_ = Font::systemFont(17.0);
  Color textColor_ = Color::blackColor();
  TextAlignment textAlignment_ = TextAlignment::left;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::wordWrap;
  std::uint64_t textLookVersion_ = 0;
  std::shared_ptr<const TextLayout> laidOut_;  // the last drawing's layout, for a rectangle of laidOutSize_
  Size laidOutSize_;
};

}  // namespace platform
