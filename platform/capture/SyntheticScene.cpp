/*
 * Draws the whole panorama once, when a SyntheticPanorama is made: a strip 360 degrees wide and
 * one frame high, holding a sky and ground gradient, a sun, a ring of buildings and three lane
 * markings. Each view is then only row copies out of that strip. The copies start at the heading's
 * column less half a frame and wrap round the strip's seam. Rows are shifted by the pitch, and the
 * strip's top and bottom rows repeat past its edges.
 */
#include "platform/capture/SyntheticScene.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Linear blend rounded to the nearest integer: from 70 to 190 at t = 0.5 gives 130.
int mix(int from, int to, double t) {
  return static_cast<int>(std::lround(from + (to - from) * t));
}

// Half-open rectangle clipped to the frame, so a building or dash partly outside the strip is
// drawn only where it overlaps.
void fillRect(VideoFrame& frame, int left, int top, int right, int bottom, std::uint32_t colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, frame.height()); ++y)
    for (int x = std::max(left, 0); x < std::min(right, frame.width()); ++x) frame.setPixel(x, y, colour);
}

// The strip's column for `degrees` of heading, at `scale` pixels a degree.
int column(double degrees, double scale) {
  // At 10 pixels a degree, 60 degrees is column 600 and 360 is column 3600, the strip's width.
  return static_cast<int>(std::lround(degrees * scale));
}

// Lane markings of a street running away from the camera at `heading`,
// narrowing towards the horizon.
void drawStreet(VideoFrame& strip, int horizon, double heading, double scale) {
  const int height = strip.height();
  const int centre = column(heading, scale);
  // A dash row every third line from just below the horizon, in bands of 12 rows drawn and 12
  // skipped; the half width grows with t, from 1 pixel to 6 at the bottom.
  for (int y = horizon + 4; y < height; y += 3) {
    const double t = static_cast<double>(y - horizon) / std::max(height - horizon, 1);
    const int halfWidth = std::max(1, static_cast<int>(t * 640 * 0.01));
    if (((y - horizon) / 12) % 2 == 0)
      fillRect(strip, centre - halfWidth, y, centre + halfWidth, y + 3, VideoFrame::rgb(235, 230, 200));
  }
}

VideoFrame drawStrip(int height, double scale) {
  const int width = column(360.0, scale);
  VideoFrame strip(width, height);
  // An empty strip, from zero height or scale, is returned as it is, and view then returns its
  // frame unfilled.
  if (strip.empty()) return strip;
  // For a 480-pixel frame the horizon is row 288.
  const int horizon = height * 3 / 5;
  for (int y = 0; y < height; ++y) {
    std::uint32_t colour = 0;
    if (y < horizon) {
      const double t = static_cast<double>(y) / horizon;
      colour = VideoFrame::rgb(mix(70, 190, t), mix(130, 215, t), mix(200, 235, t));
    } else {
      // The max keeps the divisor at least 1.
      const double t = static_cast<double>(y - horizon) / std::max(height - horizon, 1);
      colour = VideoFrame::rgb(mix(120, 70, t), mix(125, 72, t), mix(110, 68, t));
    }
    std::fill(strip.row(y), strip.row(y) + width, colour);
  }

  // The sun in the east-north-east.
  const double sunX = column(60.0, scale);
  const double sunY = horizon * 0.3;
  // For height 480: the centre is 86 rows down and the radius is 34 pixels.
  const double sunRadius = height * 0.07;
  // Only the disc's square is looked at, not the whole strip.
  const int sunTop = std::max(0, static_cast<int>(std::floor(sunY - sunRadius)));
  // Clamped to the row above the horizon, so the disc never reaches the ground.
  const int sunBottom = std::min(horizon - 1, static_cast<int>(std::ceil(sunY + sunRadius)));
  const int sunLeft = std::max(0, static_cast<int>(std::floor(sunX - sunRadius)));
  const int sunRight = std::min(width - 1, static_cast<int>(std::ceil(sunX + sunRadius)));
  for (int y = sunTop; y <= sunBottom; ++y)
    for (int x = sunLeft; x <= sunRight; ++x)
      if (std::hypot(x - sunX, y - sunY) <= sunRadius) strip.setPixel(x, y, VideoFrame::rgb(255, 236, 160));

  // Buildings all round, of fixed widths and heights (hundredths of the
  // frame's height), with gaps where the street leaves north and south.
  constexpr int kRises[] = {22, 14, 30, 18, 26, 16, 34, 20, 27, 12, 24, 31};
  constexpr int kSpans[] = {5, 4, 7, 3, 6, 5, 8, 4, 7, 3, 5, 6};  // degrees
  // Starting at 4 degrees and stopping at 356 keeps north clear for the street.
  double at = 4.0;
  for (std::size_t i = 0; at < 356.0; ++i) {
    const double span = kSpans[i % std::size(kSpans)];
    // Buildings overlapping 176 to 184 degrees (the south street) or running past 356 are skipped,
    // but the spacing still advances.
    const bool street = (at < 184.0 && at + span > 176.0) || at + span > 356.0;
    if (!street) {
      const int shade = 60 + static_cast<int>(i % 3) * 18;
      // Rise 22 at height 480 makes a building 105 pixels tall.
      fillRect(strip, column(at, scale), horizon - height * kRises[i % std::size(kRises)] / 100, column(at + span, scale),
               horizon,
               VideoFrame::rgb(shade, shade + 6, shade + 14));
    }
    // Every fourth building is followed by a 2-degree gap.
    at += span + (i % 4 == 3 ? 2.0 : 0.0);
  }
  // Drawn at both 0 and 360 so each side of the seam carries its half of the north street.
  drawStreet(strip, horizon, 0.0, scale);
  drawStreet(strip, horizon, 360.0, scale);
  drawStreet(strip, horizon, 180.0, scale);
  return strip;
}

}  // namespace

// strip_ is drawn from frameHeight_ and pixelsPerDegree_, which are initialised before it. A
// non-finite magnification counts as 1.
SyntheticPanorama::SyntheticPanorama(int frameWidth, int frameHeight, double magnification)
    : frameWidth_(std::max(frameWidth, 0)),
      frameHeight_(std::max(frameHeight, 0)),
      pixelsPerDegree_(kPixelsPerDegree * (std::isfinite(magnification) ? std::clamp(magnification, 0.25, 4.0) : 1.0)),
      pixelsPerRadianOfPitch_(pixelsPerDegree_ / kPixelsPerDegree * kPixelsPerRadianOfPitch),
      strip_(drawStrip(frameHeight_, pixelsPerDegree_)) {}

VideoFrame SyntheticPanorama::view(double heading, double pitch) const {
  VideoFrame frame = VideoFrame::unfilled(frameWidth_, frameHeight_);
  if (frame.empty() || strip_.empty()) return frame;
  const int stripWidth = strip_.width();
  if (!std::isfinite(heading)) heading = 0.0;
  if (!std::isfinite(pitch)) pitch = 0.0;
  const double turned = std::fmod(std::fmod(heading, 360.0) + 360.0, 360.0);
  // Heading 0, width 640, scale 10: column 0 less 320, wrapped to 3280, so the heading lands
  // mid-frame.
  const int left = ((column(turned, pixelsPerDegree_) - frameWidth_ / 2) % stripWidth + stripWidth) % stripWidth;
  // Looking up lowers the scene; beyond the strip the sky's top and the ground's bottom go on.
  const auto shift = static_cast<long>(std::lround(std::clamp(pitch, -1.6, 1.6) * pixelsPerRadianOfPitch_));
  for (int y = 0; y < frameHeight_; ++y) {
    const auto source = static_cast<int>(std::clamp(static_cast<long>(y) - shift, 0L, static_cast<long>(frameHeight_ - 1)));
    const std::uint32_t* from = strip_.row(source);
    std::uint32_t* to = frame.row(y);
    // The run up to the seam is copied whole, and the rest wraps pixel by pixel.
    const int first = std::min(frameWidth_, stripWidth - left);
    std::copy(from + left, from + left + first, to);
    for (int x = first; x < frameWidth_; ++x) to[x] = from[(left + x) % stripWidth];
  }
  return frame;
}

VideoFrame syntheticScene(int width, int height) {
  return SyntheticPanorama(width, height).view(0.0, 0.0);
}

}  // namespace platform
