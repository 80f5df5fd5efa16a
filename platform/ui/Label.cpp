/*
 * Draws and measures a label's optional text. Drawing builds a TextLayout for the rectangle it is
 * given and keeps it in laidOut_ until the rectangle's size changes or textLookChanged() drops it.
 * Every setter that changes what lays the text out bumps textLookVersion_ and clears that cache,
 * while the text colour is only passed in at drawing time. The decoder constructor fills the same
 * fields from an interface file.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/ui/Decoder.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/TextLayout.h"

namespace platform {

Label::Label(const Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
}

Label::Label(Decoder& decoder) : View(decoder) {
  // Labels default to no interaction, but a value the file does give is left as View's decoder
  // constructor set it.
  if (!decoder.contains("userInteractionEnabled")) setUserInteractionEnabled(false);
  if (auto text = decoder.decodeString("text")) text_ = *text;
  if (auto font = decoder.decodeFont("font")) font_ = *font;
  if (auto color = decoder.decodeColor("textColor")) textColor_ = *color;
  // The name's index in the list is cast straight to the enum, so the list must keep the enum's
  // order.
  if (auto alignment = decoder.decodeEnum("textAlignment", {"left", "center", "right"})) {
    textAlignment_ = static_cast<TextAlignment>(*alignment);
  }
  if (auto lines = decoder.decodeInt("numberOfLines")) numberOfLines_ = *lines;
  if (auto mode = decoder.decodeEnum("lineBreakMode", {"wordWrap", "charWrap"})) {
    lineBreakMode_ = static_cast<LineBreakMode>(*mode);
  }
}

void Label::setText(std::optional<std::string> text) {
  // Equal values, including both absent, return early, so the cached layout and the version count
  // are kept.
  if (text == text_) return;
  text_ = std::move(text);
  textLookChanged();
  setNeedsDisplay();
}

void Label::draw(const Rect&) {
  drawText(bounds());
}

void Label::drawText(const Rect& rect) {
  auto* context = GraphicsContext::current();
  if (context == nullptr || !text_ || text_->empty() || rect.width() <= 0.0) return;
  // A rectangle of the same size at another origin reuses the layout.
  if (!laidOut_ || laidOutSize_ != rect.size) {
    laidOut_ = std::make_shared<const TextLayout>(
        *text_, font_, TextLayout::optionsWithin(rect, textAlignment_, numberOfLines_, lineBreakMode_));
    laidOutSize_ = rect.size;
  }
  context->drawTextLayout(*laidOut_, textColor_, rect);
}

Size Label::sizeThatFits(Size size) const {
  if (!text_) return {0.0, 0.0};
  // One line is measured as it shows, its tabs and line breaks as spaces.
  TextLayout::Options options;
  // One line gets width 0 and a one-line limit; any other count gets the offered width with no
  // line limit, capped by height below.
  options.width = numberOfLines_ == 1 ? 0.0 : size.width;
  options.numberOfLines = numberOfLines_ == 1 ? 1 : 0;
  Size measured = TextLayout(*text_, font_, options).size();
  // E.g. 2 lines at a line height of 20 cap a measured 100 to 40.
  if (numberOfLines_ > 0) measured.height = std::min(measured.height, font_.lineHeight() * numberOfLines_);
  return {std::ceil(measured.width), std::ceil(measured.height)};
}

}  // namespace platform
