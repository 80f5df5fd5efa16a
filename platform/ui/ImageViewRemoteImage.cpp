#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace platform {

void ImageView::loadRemoteImage(const Url& url, ImageRef placeholder) {
  setImage(std::move(placeholder));
  std::weak_ptr<ImageView> weakView = weakAs<ImageView>();
  // Decoded for the pixels the view covers on the screen, so a large photo
  // in a small view keeps no more than it shows.
  const double scale = Screen::main().scale();
  auto pixels = [scale](double points) {
    const double value = std::ceil(points * scale);
    return value >= 1.0 && value <= Image::kMaximumSide ? static_cast<int>(value) : 0;
  };
  const RemoteImageLoader::Fit fit{pixels(bounds().size.width), pixels(bounds().size.height)};
  remoteRequest_ = RemoteImageLoader::shared().load(
      url,
      [weakView](const ImageRef& image) {
        auto view = weakView.lock();
        if (!view) return;
        view->remoteRequest_.reset();
        view->showImage(image);
      },
      fit);
}

void ImageView::cancelRemoteImage() {
  if (!remoteRequest_) return;
  RemoteImageLoader::shared().cancel(*remoteRequest_);
  remoteRequest_.reset();
}

}  // namespace platform
