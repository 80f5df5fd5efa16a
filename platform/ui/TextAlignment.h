#pragma once

namespace platform {

// Horizontal placement of text within its rectangle; the raw values are the platform's.
enum class TextAlignment { left = 0, center = 1, right = 2 };

}  // namespace platform
