#include "app/screens/PlacePhoto.h"

#include <filesystem>

#include "app/screens/PanelColor.h"
#include "platform/core/ResourceBundle.h"
#include "platform/net/ImageViewRemoteImage.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// The placeholder, read once per resource folder: every label, panel and
// window shows the same picture, and reading the file for each would cost
// more than the rest of building a label. Main thread only.
platform::ImageRef placeholderImage() {
  static std::filesystem::path root;
  static platform::ImageRef image;
  const auto& current = platform::ResourceBundle::main().root();
  if (!image || root != current) {
    root = current;
    image = platform::Image::named(kPlaceholderImage);
  }
  return image;
}

}  // namespace

void showPlacePhoto(platform::ImageView& imageView, const std::string& imageUrl) {
  imageView.layer()->setCornerRadius(kPanelCornerRadius);
  auto placeholder = placeholderImage();
  auto url = platform::Url::parse(imageUrl);
  if (!url) {
    imageView.setImage(std::move(placeholder));
    return;
  }
  platform::loadRemoteImage(imageView, *url, std::move(placeholder));
}

}  // namespace app
