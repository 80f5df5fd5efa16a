#pragma once

#include <string>

namespace platform {

// A font by family, size in points and weight. The system font is DejaVu Sans.
struct Font {
  std::string family = "DejaVu Sans";
  double pointSize = 17.0;
  bool bold = false;

  static Font systemFont(double pointSize) { return {"DejaVu Sans", pointSize, false}; }
  static Font boldSystemFont(double pointSize) { return {"DejaVu Sans", pointSize, true}; }

  // Height of one line of text in this font, in points (measured through pango).
  double lineHeight() const;

  bool operator==(const Font&) const = default;
};

}  // namespace platform
