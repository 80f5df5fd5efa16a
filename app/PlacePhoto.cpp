/*
 * Loads a place's photo into an image view, and falls back to the placeholder image when the
 * address does not parse as a URL.
 */
#include "app/PlacePhoto.h"

#include "platform/net/Url.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace app {

void showPlacePhoto(platform::ImageView& view, const std::string& imageUrl) {
  auto placeholder = platform::Image::named(kPlaceholderImage);
  if (const auto url = platform::Url::parse(imageUrl)) {
    view.loadRemoteImage(*url, std::move(placeholder));
  } else {
    view.setImage(std::move(placeholder));
  }
}

}  // namespace app
