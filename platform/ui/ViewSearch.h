#pragma once

#include <memory>
#include <string>

namespace platform {

class View;

// Finds a view on the screen the way a person or a tour points at it: by its
// accessibility identifier or by the text it shows (a label's text, a
// button's title). Only views that are showing count (neither they nor an
// ancestor hidden or transparent) whose centre lies within `root`; of
// several, the frontmost (the one drawn last) wins.
class ViewSearch {
 public:
  static std::shared_ptr<View> withIdentifier(View& root, const std::string& identifier);
  static std::shared_ptr<View> withText(View& root, const std::string& text);

  // The text a view shows, when it is a label or a button (a label's without
  // the marks of directional isolates); empty otherwise.
  static std::string shownText(const View& view);
};

}  // namespace platform
