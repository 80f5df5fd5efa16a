/*
 * Keeps a button's titles, title colors and images per control state in maps, and each lookup
 * falls back to the normal state. Decoding from an interface file fills only the normal-state
 * entries. draw works out the current state from enabled and highlighted, places an image at the
 * left and the title in the space left over, and dims both while highlighted.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Decoder.h"
#include "platform/ui/GraphicsContext.h"

namespace platform {
namespace {

// Tries the exact state first, then normal, and gives none when neither is stored; with only a
// normal title "OK", titleForState(highlighted) gives "OK".
template <class Map>
auto lookup(const Map& map, ControlState state) -> std::optional<typename Map::mapped_type> {
  auto it = map.find(state);
  if (it == map.end()) it = map.find(ControlState::normal);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// An empty value removes that state's entry, so later lookups fall back to normal again.
template <class Map, class Value>
void store(Map& map, ControlState state, std::optional<Value> value) {
  if (value) {
    map[state] = *value;
  } else {
    map.erase(state);
  }
}

}  // namespace

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {}

Button::Button(Decoder& decoder) : Control(decoder) {
  // The decoded index is cast straight to ButtonType, so the order of the list must match the
  // enum's.
  if (auto type = decoder.decodeEnum("buttonType", {"custom", "system"})) type_ = static_cast<ButtonType>(*type);
  if (auto title = decoder.decodeString("title")) titles_[ControlState::normal] = *title;
  if (auto color = decoder.decodeColor("titleColor")) titleColors_[ControlState::normal] = *color;
  if (auto font = decoder.decodeFont("titleFont")) titleFont_ = *font;
  if (auto image = decoder.decodeImage("image")) images_[ControlState::normal] = *image;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  store(titles_, state, title);
}

std::optional<std::string> Button::titleForState(ControlState state) const {
  return lookup(titles_, state);
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  store(titleColors_, state, color);
}

std::optional<Color> Button::titleColorForState(ControlState state) const {
  if (auto color = lookup(titleColors_, state)) return color;
  // With no color stored for the state or for normal, system buttons get a fixed blue and all
  // others white, so the result is never empty.
  return type_ == ButtonType::system ? Color{0.0, 0.48, 1.0, 1.0} : Color::whiteColor();
}

void Button::setImage(ImageRef image, ControlState state) {
  // A null image clears the state's entry instead of storing null.
  store(images_, state, image ? std::optional<ImageRef>(image) : std::nullopt);
}

ImageRef Button::imageForState(ControlState state) const {
  return lookup(images_, state).value_or(nullptr);
}

ControlState Button::currentState() const {
  // Disabled takes precedence over highlighted.
  if (!isEnabled()) return ControlState::disabled;
  return isHighlighted() ? ControlState::highlighted : ControlState::normal;
}

void Button::draw(const Rect& rect) {
  auto* context = GraphicsContext::current();
  if (context == nullptr) return;
  ControlState state = currentState();
  auto title = titleForState(state);
  Rect titleRect = rect;
  // An image with a non-empty title takes a left square of side min(height, width), and the title
  // gets the rest: a 200×44 rect gives a 44×44 image and a title area 156 wide at x+44. An image
  // alone fills the whole rect.
  if (auto image = imageForState(state)) {
    Rect imageRect = rect;
    if (title && !title->empty()) {
      imageRect = {rect.x(), rect.y(), std::min(rect.height(), rect.width()), rect.height()};
      titleRect = {imageRect.maxX(), rect.y(), rect.width() - imageRect.width(), rect.height()};
    }
    context->drawImage(*image, imageRect, ContentMode::scaleAspectFit, isHighlighted() ? 0.6 : 1.0);
  }
  if (title && !title->empty()) {
    Color color = titleColorForState(state).value_or(Color::whiteColor());
    // Highlighted text keeps 60% of its alpha, the same as the highlighted image's opacity.
    if (isHighlighted()) color.alpha *= 0.6;
    // Centred, on a single line.
    context->drawText(*title, titleFont_, color, titleRect, TextAlignment::center, 1);
  }
}

}  // namespace platform
