#pragma once

#include <string>

namespace standin {

// PNG bytes of a picture made from `reference`: the same reference always
// gives the same picture, different ones differ in colour. `width` in pixels
// (clamped to 1 … 1600); the height is three quarters of it.
std::string photoPng(const std::string& reference, int width);

}  // namespace standin
