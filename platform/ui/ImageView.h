#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

class Url;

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

  // Shows `placeholder` now and, once the picture at `url` has been fetched
  // and decoded, that picture instead, on the main loop. A later call, or
  // setImage(), replaces the request: the view ends with the picture of its
  // latest call whatever order the answers come in. When the picture cannot
  // be had the placeholder stays, and nothing is reported. Main loop only.
  void loadRemoteImage(const Url& url, ImageRef placeholder);

  void draw(const Rect& rect) override;
  Size sizeThatFits(Size size) const override;

 private:
  void showImage(ImageRef image);
  void cancelRemoteImage();

  ImageRef image_;
  std::optional<std::uint64_t> remoteRequest_;
};

}  // namespace platform
