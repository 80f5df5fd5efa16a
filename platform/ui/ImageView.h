#pragma once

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

  const ImageRef& image() const { return image_; }
  void setImage(ImageRef image);

  void draw(const Rect& rect) override;
  Size sizeThatFits(Size size) const override;

 private:
  ImageRef image_;
};

}  // namespace platform
