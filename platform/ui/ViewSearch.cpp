#include "platform/ui/ViewSearch.h"

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/DirectionalIsolates.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform {

namespace {

// Below this a view is as good as invisible.
constexpr double kVisibleAlpha = 0.01;

// Walks the showing views in drawing order and keeps the last one that matches.
void visit(const std::shared_ptr<View>& view, View& root, const std::function<bool(const View&)>& matches,
           std::shared_ptr<View>& found) {
  if (view->isHidden() || view->alpha() < kVisibleAlpha) return;
  const Point centre = view->convertPointTo(view->bounds().center(), &root);
  if (matches(*view) && root.bounds().contains(centre)) found = view;
  for (const auto& subview : view->subviews()) visit(subview, root, matches, found);
}

std::shared_ptr<View> search(View& root, const std::function<bool(const View&)>& matches) {
  std::shared_ptr<View> found;
  for (const auto& subview : root.subviews()) visit(subview, root, matches, found);
  return found;
}

// `text` without the marks of directional isolates, which show nothing:
// labels isolate the texts they get from outside.
std::string withoutIsolates(std::string text) {
  std::size_t kept = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (isolates::markAt(text, at) != isolates::Mark::none) {
      at += isolates::kMarkSize;
      continue;
    }
    text[kept++] = text[at++];
  }
  text.resize(kept);
  return text;
}

}  // namespace

std::shared_ptr<View> ViewSearch::withIdentifier(View& root, const std::string& identifier) {
  if (identifier.empty()) return nullptr;
  return search(root, [&](const View& view) { return view.accessibilityIdentifier() == identifier; });
}

std::shared_ptr<View> ViewSearch::withText(View& root, const std::string& text) {
  if (text.empty()) return nullptr;
  return search(root, [&](const View& view) { return shownText(view) == text; });
}

std::string ViewSearch::shownText(const View& view) {
  if (const auto* label = dynamic_cast<const Label*>(&view)) return withoutIsolates(label->text().value_or(""));
  if (const auto* button = dynamic_cast<const Button*>(&view)) {
    return button->titleForState(ControlState::normal).value_or("");
  }
  return {};
}

}  // namespace platform
