#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace platform {

enum class ButtonType { custom = 0, system = 1 };
enum class ControlState { normal = 0, highlighted = 1, disabled = 2, selected = 4 };

// A control that shows a title and an image for each state (the normal
// state's stand in for the others) and sends its actions on touch up inside.
// It draws its image fitted in its bounds (left of the title when it has both)
// and its title centred.
class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::custom, const Rect& frame = {});
  // Reads buttonType ("custom", "system"), title, titleColor, titleFont and image (normal state).
  explicit Button(Decoder& decoder);

  ButtonType buttonType() const { return type_; }
  void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
  std::optional<std::string> titleForState(ControlState state) const;
  void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
  std::optional<Color> titleColorForState(ControlState state) const;
  void setImage(ImageRef image, ControlState state = ControlState::normal);
  ImageRef imageForState(ControlState state) const;
  const Font& titleFont() const { return titleFont_; }
  void setTitleFont(const Font& font) { titleFont_ = font; }

  void draw(const Rect& rect) override;

 private:
  ControlState currentState() const;

  ButtonType type_ = ButtonType::custom;
  Font titleFont_ = Font::systemFont(15.0);
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> titleColors_;
  std::map<ControlState, ImageRef> images_;
};

}  // namespace platform
