#pragma once

#include <filesystem>
#include <optional>

#include "platform/core/Error.h"
#include "platform/ui/Image.h"

namespace platform {

class View;

// Pictures of a view and its subviews, `scale` pixels per point, on a clear
// background. The view's pending layout runs first.
class Snapshot {
 public:
  static ImageRef render(View& view, double scale = 1.0);
  static std::optional<Error> writePng(View& view, const std::filesystem::path& path, double scale = 1.0);
  static std::optional<Error> writePng(const Image& image, const std::filesystem::path& path);
};

}  // namespace platform
