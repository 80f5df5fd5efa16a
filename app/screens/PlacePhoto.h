#pragma once

#include <string>

#include "platform/ui/ImageView.h"

namespace app {

// The image resource shown until a place's photo arrives, and for places
// without one.
inline constexpr const char* kPlaceholderImage = "Placeholder";

// Shows the photo at `imageUrl` in `imageView`, behind the placeholder, with
// the rounded corners of the place panels. A text that makes no valid URL,
// the empty one included, leaves the placeholder alone and fetches nothing.
void showPlacePhoto(platform::ImageView& imageView, const std::string& imageUrl);

}  // namespace app
