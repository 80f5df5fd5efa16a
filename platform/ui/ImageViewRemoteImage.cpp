#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/ImageView.h"

namespace platform {

void ImageView::loadRemoteImage(const Url& url, ImageRef placeholder) {
  setImage(std::move(placeholder));
  std::weak_ptr<ImageView> weakView = weakAs<ImageView>();
  remoteRequest_ = RemoteImageLoader::shared().load(url, [weakView](const ImageRef& image) {
    auto view = weakView.lock();
    if (!view) return;
    view->remoteRequest_.reset();
    view->showImage(image);
  });
}

void ImageView::cancelRemoteImage() {
  if (!remoteRequest_) return;
  RemoteImageLoader::shared().cancel(*remoteRequest_);
  remoteRequest_.reset();
}

}  // namespace platform
