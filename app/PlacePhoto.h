#pragma once

#include <string>

namespace platform {
class ImageView;
}

namespace app {

// Name of the image shown until a place's photo arrives, and in place of one
// that cannot be had.
inline constexpr const char* kPlaceholderImage = "Placeholder";

// Shows the photo at `imageUrl` in `view` through the image loader, behind the
// placeholder; an address that is no valid URL, the empty one included, gets
// the placeholder alone and no request. Main thread only.
void showPlacePhoto(platform::ImageView& view, const std::string& imageUrl);

}  // namespace app
