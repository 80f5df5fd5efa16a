#include "platform/net/ImageViewRemoteImage.h"

#include <cmath>

#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {

// A request of the shared loader held by the image view it is for: when the
// view lets it go (another image, a later request, the view's end), its
// picture is not wanted any more.
class HeldRequest {
 public:
  explicit HeldRequest(RemoteImageLoader::RequestId id) : id_(id) {}
  ~HeldRequest() { RemoteImageLoader::shared().cancel(id_); }
  HeldRequest(const HeldRequest&) = delete;
  HeldRequest& operator=(const HeldRequest&) = delete;

 private:
  RemoteImageLoader::RequestId id_;
};

}  // namespace

void loadRemoteImage(ImageView& imageView, const Url& url, ImageRef placeholder) {
  imageView.setImage(std::move(placeholder));
  std::weak_ptr<ImageView> weakView = std::static_pointer_cast<ImageView>(imageView.shared_from_this());
  // Decoded for the pixels the view covers on the screen, so a large photo
  // in a small view keeps no more than it shows.
  const double scale = Screen::main().scale();
  auto pixels = [scale](double points) {
    const double value = std::ceil(points * scale);
    return value >= 1.0 && value <= kMaximumImageSide ? static_cast<int>(value) : 0;
  };
  const RemoteImageLoader::Fit fit{pixels(imageView.bounds().size.width), pixels(imageView.bounds().size.height)};
  const auto id = RemoteImageLoader::shared().load(
      url,
      [weakView](const ImageRef& image) {
        auto view = weakView.lock();
        if (!view) return;
        view->showLoadedImage(image);
      },
      fit);
  imageView.holdImageRequest(std::make_shared<HeldRequest>(id));
}

}  // namespace platform
