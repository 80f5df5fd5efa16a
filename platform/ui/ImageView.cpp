/*
 * Keeps the shown image and an opaque handle to a picture on its way. setImage and destruction
 * drop the handle, and showImage is the one path that replaces the image and asks for a redraw.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Decoder.h"
#include "platform/ui/GraphicsContext.h"

namespace platform {

ImageView::ImageView(const Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
}

// The frame is the image's size at the origin; a null image gives an empty frame.
ImageView::ImageView(ImageRef image) : ImageView(Rect{{0.0, 0.0}, image ? image->size() : Size{}}) {
  image_ = std::move(image);
}

ImageView::ImageView(Decoder& decoder) : View(decoder) {
  if (!decoder.contains("userInteractionEnabled")) setUserInteractionEnabled(false);
  if (auto image = decoder.decodeImage("image")) image_ = *image;
}

ImageView::~ImageView() {
  cancelRemoteImage();
}

void ImageView::setImage(ImageRef image) {
  cancelRemoteImage();
  showImage(std::move(image));
}

void ImageView::showImage(ImageRef image) {
  // Setting the same pointer again, such as a repeated placeholder, costs no redraw.
  if (image == image_) return;
  image_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::draw(const Rect& rect) {
  auto* context = GraphicsContext::current();
  if (context == nullptr || !image_) return;
  context->drawImage(*image_, rect, contentMode());
}

Size ImageView::sizeThatFits(Size) const {
  return image_ ? image_->size() : Size{};
}

void ImageView::holdImageRequest(std::shared_ptr<void> request) {
  imageRequest_ = std::move(request);
}

void ImageView::showLoadedImage(ImageRef image) {
  imageRequest_.reset();
  showImage(std::move(image));
}

void ImageView::cancelRemoteImage() {
  imageRequest_.reset();
}

}  // namespace platform
