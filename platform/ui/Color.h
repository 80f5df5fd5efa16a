#pragma once

namespace platform {

// A colour as red, green, blue and alpha fractions from 0 to 1 (not premultiplied).
struct Color {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  double alpha = 1.0;

  // From 0-255 channel values, each divided by 255.
  static Color fromBytes(int red, int green, int blue, double alpha = 1.0) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
  }

  static Color blackColor() { return {0.0, 0.0, 0.0, 1.0}; }
  static Color whiteColor() { return {1.0, 1.0, 1.0, 1.0}; }
  static Color redColor() { return {1.0, 0.0, 0.0, 1.0}; }
  static Color blueColor() { return {0.0, 0.0, 1.0, 1.0}; }
  static Color grayColor() { return {0.5, 0.5, 0.5, 1.0}; }
  static Color clearColor() { return {0.0, 0.0, 0.0, 0.0}; }

  Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
  bool operator==(const Color&) const = default;
};

}  // namespace platform
