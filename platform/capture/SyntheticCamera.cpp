#include "platform/capture/SyntheticCamera.h"

#include "platform/capture/PictureFile.h"
#include "platform/capture/SyntheticScene.h"
#include "platform/capture/SyntheticStream.h"

namespace platform {

std::shared_ptr<SyntheticCamera> SyntheticCamera::create(Options options) {
  return std::make_shared<SyntheticCamera>(std::move(options));
}

Result<std::shared_ptr<FrameStream>> SyntheticCamera::openStream() {
  std::shared_ptr<const VideoFrame> picture;
  if (options_.picture) {
    auto loaded = loadPictureFile(*options_.picture);
    if (!loaded) return loaded.error();
    picture = std::make_shared<const VideoFrame>(std::move(loaded).value());
  } else {
    picture = std::make_shared<const VideoFrame>(syntheticScene(options_.sceneWidth, options_.sceneHeight));
  }
  return std::shared_ptr<FrameStream>(std::make_shared<SyntheticStream>(std::move(picture), options_.framesPerSecond));
}

}  // namespace platform
