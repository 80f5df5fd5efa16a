#pragma once

#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform {

// Size of `text` set in `font`, wrapped at word boundaries to `within.width`
// (no limit when it is 0 or less). The height is that of all lines, even
// where it exceeds `within.height`. Measured with the same layout as drawing,
// so of a text longer than TextLayout::kMostLaidOutCharacters only that many
// characters and "…" count.
Size measureText(std::string_view text, const Font& font, Size within);

}  // namespace platform
