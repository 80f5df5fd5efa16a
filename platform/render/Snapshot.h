#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/Error.h"
#include "platform/ui/Image.h"

namespace platform {

class GraphicsContext;
class View;

// Pictures of a view and its subviews, `scale` pixels per point, on a clear
// background. The view's pending layout runs first.
class Snapshot {
 public:
  static ImageRef render(View& view, double scale = 1.0);
  // A picture of `size` points, `scale` pixels per point, drawn by `paint` on a clear ground.
  static ImageRef draw(Size size, double scale, const std::function<void(GraphicsContext&)>& paint);
  // The picture as a PNG file at `path`, written safely (SafeFileWrite): a
  // name held by anything but a regular file is refused and left as it is,
  // and a write that fails leaves the name as it was.
  static std::optional<Error> writePng(View& view, const std::filesystem::path& path, double scale = 1.0);
  static std::optional<Error> writePng(const Image& image, const std::filesystem::path& path);
};

}  // namespace platform
