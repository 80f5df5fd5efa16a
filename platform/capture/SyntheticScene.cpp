#include "platform/capture/SyntheticScene.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

int mix(int from, int to, double t) {
  return static_cast<int>(std::lround(from + (to - from) * t));
}

void fillRect(VideoFrame& frame, int left, int top, int right, int bottom, std::uint32_t colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, frame.height()); ++y)
    for (int x = std::max(left, 0); x < std::min(right, frame.width()); ++x) frame.setPixel(x, y, colour);
}

}  // namespace

VideoFrame syntheticScene(int width, int height) {
  VideoFrame frame(width, height);
  if (frame.empty()) return frame;
  const int horizon = height * 3 / 5;

  for (int y = 0; y < height; ++y) {
    std::uint32_t colour = 0;
    if (y < horizon) {
      const double t = static_cast<double>(y) / horizon;
      colour = VideoFrame::rgb(mix(70, 190, t), mix(130, 215, t), mix(200, 235, t));
    } else {
      const double t = static_cast<double>(y - horizon) / std::max(height - horizon, 1);
      colour = VideoFrame::rgb(mix(120, 70, t), mix(125, 72, t), mix(110, 68, t));
    }
    std::uint32_t* row = frame.row(y);
    for (int x = 0; x < width; ++x) row[x] = colour;
  }

  const double sunX = width * 0.78;
  const double sunY = horizon * 0.3;
  const double sunRadius = std::max(width, height) * 0.05;
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < width; ++x)
      if (std::hypot(x - sunX, y - sunY) <= sunRadius) frame.setPixel(x, y, VideoFrame::rgb(255, 236, 160));

  // Buildings along the horizon: widths and heights in hundredths of the picture.
  constexpr std::array<std::array<int, 3>, 9> kBuildings{{{0, 9, 22},
                                                          {9, 8, 14},
                                                          {17, 12, 30},
                                                          {29, 7, 18},
                                                          {36, 10, 26},
                                                          {52, 9, 16},
                                                          {61, 13, 34},
                                                          {74, 8, 20},
                                                          {86, 14, 27}}};
  for (std::size_t i = 0; i < kBuildings.size(); ++i) {
    const auto& [left, span, rise] = kBuildings[i];
    const int shade = 60 + static_cast<int>(i % 3) * 18;
    fillRect(frame, width * left / 100, horizon - height * rise / 100, width * (left + span) / 100, horizon,
             VideoFrame::rgb(shade, shade + 6, shade + 14));
  }

  // Lane markings on the street, narrowing towards the horizon.
  for (int y = horizon + 4; y < height; y += 3) {
    const double t = static_cast<double>(y - horizon) / std::max(height - horizon, 1);
    const int halfWidth = std::max(1, static_cast<int>(t * width * 0.01));
    if (((y - horizon) / 12) % 2 == 0)
      fillRect(frame, width / 2 - halfWidth, y, width / 2 + halfWidth, y + 3, VideoFrame::rgb(235, 230, 200));
  }
  return frame;
}

}  // namespace platform
