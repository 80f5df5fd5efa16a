#pragma once

#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform {

// Size of `text` set in `font`, wrapped at word boundaries to `within.width`
// (no limit when it is 0 or less). The height is that of all lines, even
// where it exceeds `within.height`. Measured with the same layout as drawing.
Size measureText(std::string_view text, const Font& font, Size within);

}  // namespace platform
