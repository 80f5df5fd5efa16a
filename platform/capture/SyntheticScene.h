#pragma once

#include "platform/capture/VideoFrame.h"

namespace platform {

// A made-up outdoor view (sky, sun, a skyline, a street) for the synthetic
// camera when it is given no picture: something to look at behind the AR
// labels on a machine without a camera.
VideoFrame syntheticScene(int width, int height);

}  // namespace platform
