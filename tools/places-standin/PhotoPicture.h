#pragma once

#include <string>

namespace standin {

// The widest picture the photo service hands out, in pixels.
inline constexpr int kMaximumPhotoWidth = 1600;

// JPEG bytes of the picture named `pictureId`: the same name always gives the
// same picture, different ones differ in colour. `width` in pixels (held to
// 1 … kMaximumPhotoWidth); the height is three quarters of it. Empty if the
// encoder fails.
std::string photoJpeg(const std::string& pictureId, int width);

}  // namespace standin
