#pragma once

#include "platform/ui/View.h"

namespace platform {

// Five stars showing a rating from 0 to 5, filled in a warm gold over a faint
// empty star, drawn to read on the dark panels the screens put behind them.
// The stars stand side by side from the left edge, as large as the bounds
// allow, centred in the height.
//
// Interface files: `rating` (number) and `displayMode` (0, 1 or 2).
class StarRatingView : public View {
 public:
  // How much of the star that holds the rating's fraction is filled.
  static constexpr int kWholeStars = 0;     // the rating rounded to a whole star
  static constexpr int kHalfStars = 1;      // the rating rounded to a half star
  static constexpr int kExactFraction = 2;  // the exact fraction of a star
  static constexpr int kStarCount = 5;

  explicit StarRatingView(const Rect& frame = {});
  explicit StarRatingView(Decoder& decoder);

  double rating() const { return rating_; }
  // Held within 0…5; NaN counts as 0.
  void setRating(double rating);
  int displayMode() const { return displayMode_; }
  // Values below 0 count as whole stars, above 2 as the exact fraction.
  void setDisplayMode(int mode);

  // The part of star `index` (0 = leftmost) that is filled, from 0 to 1.
  double fillOfStar(int index) const;
  // The square that star `index` is drawn in, in the view's own coordinates.
  Rect starFrame(int index) const;

  void draw(const Rect& rect) override;

 private:
  double rating_ = 0.0;
  int displayMode_ = kWholeStars;
};

// The rating shown under `mode`: `rating` held within 0…5 (NaN as 0), then
// rounded to the nearest whole or half star, or kept as it is.
double shownStarRating(double rating, int mode);

}  // namespace platform
