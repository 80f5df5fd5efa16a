#pragma once

#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

// A view that shows an image by its content mode. It takes no touches unless told to.
class ImageView : public View {
 public:
  explicit ImageView(const Rect& frame = {});
  explicit ImageView(ImageRef image);
  // Reads image (a resource name) besides the view's properties.
  explicit ImageView(Decoder& decoder);
  ~ImageView() override;

  const ImageRef& image() const { return image_; }
  // Shows `image`; a remote picture still on its way will not replace it.
  void setImage(ImageRef image);

  // Holds `request`, a picture on its way to the view (the network layer's
  // loadRemoteImage() makes one), until the view is given another image or a
  // later request, or goes: letting it go cancels the picture.
  void holdImageRequest(std::shared_ptr<void> request);
  // Shows the picture that arrived for the held request and lets it go.
  void showLoadedImage(ImageRef image);

  void draw(const Rect& rect) override;
  Size sizeThatFits(Size size) const override;

 private:
  void showImage(ImageRef image);
  void cancelRemoteImage();

  ImageRef image_;
  std::shared_ptr<void> imageRequest_;
};

}  // namespace platform
