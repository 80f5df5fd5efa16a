#pragma once

#include "platform/net/Url.h"
#include "platform/ui/Image.h"

namespace platform {

class ImageView;

// Shows `placeholder` in `imageView` now and, once the picture at `url` has
// been fetched and decoded (by the shared RemoteImageLoader), that picture
// instead, on the main loop. A later call, or the view's setImage(), replaces
// the request: the view ends with the picture of its latest call whatever
// order the answers come in. When the picture cannot be had the placeholder
// stays, and nothing is reported. The view is held weakly. Main loop only.
void loadRemoteImage(ImageView& imageView, const Url& url, ImageRef placeholder);

}  // namespace platform
