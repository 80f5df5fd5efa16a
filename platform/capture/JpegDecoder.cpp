#include "platform/capture/JpegDecoder.h"

#include <cstdint>
#include <new>
#include <string>

#include <turbojpeg.h>

#include "platform/capture/CaptureError.h"
#include "platform/ui/JpegMarkers.h"

namespace platform {

namespace {

Error badPicture(const std::string& why) {
  return CaptureError::make(CaptureError::Code::badPicture, "JPEG picture cannot be decoded: " + why);
}

// One decompressor per thread: making one costs more than a small frame.
class Decompressor {
 public:
  Decompressor() : handle_(tjInitDecompress()) {}
  ~Decompressor() {
    if (handle_) tjDestroy(handle_);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  tjhandle get() const { return handle_; }
  // A fault can leave the decoder halfway through a header, and it would
  // read the next picture's markers on from there: a fresh one after each.
  void renew() {
    if (handle_) tjDestroy(handle_);
    handle_ = tjInitDecompress();
  }

 private:
  tjhandle handle_;
};

// The smallest of the decoder's scaling factors whose picture still covers
// the target; the full size when none does or there is no target.
tjscalingfactor scalingFor(int width, int height, FrameSize target) {
  tjscalingfactor best{1, 1};
  if (target.empty()) return best;
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    if (TJSCALED(width, f) < target.width || TJSCALED(height, f) < target.height) continue;
    if (static_cast<long>(f.num) * best.denom < static_cast<long>(best.num) * f.denom) best = f;
  }
  return best;
}

}  // namespace

Result<VideoFrame> decodeJpeg(std::span<const std::uint8_t> data, FrameSize target) {
  if (data.empty()) return badPicture("no data");
  thread_local Decompressor decompressor;
  tjhandle handle = decompressor.get();
  if (!handle) return badPicture("no decoder");
  const auto size = static_cast<unsigned long>(data.size());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(handle, data.data(), size, &width, &height, &subsampling, &colourspace) != 0) {
    const std::string why = tjGetErrorStr2(handle);
    decompressor.renew();
    return badPicture(why);
  }
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return badPicture("picture larger than " + std::to_string(kMaxPictureSide) + " pixels a side");
  // The decoder passes over the whole picture once per scan, however few
  // bytes the scan holds: a progressive frame of endless scans is refused
  // from its markers before any pixel is decoded.
  const int scans = countJpegScans(data, kMaximumJpegScans);
  const auto blocksPerScan = static_cast<std::uint64_t>((width + 7) / 8) * static_cast<std::uint64_t>((height + 7) / 8);
  if (scans > kMaximumJpegScans || static_cast<std::uint64_t>(scans) * blocksPerScan > kMaximumJpegBlockVisits)
    return badPicture("more scans than a picture needs");
  const tjscalingfactor factor = scalingFor(width, height, target);
  // A truncated scan still fills every row (the decoder pads it with grey).
  VideoFrame frame;
  try {
    frame = VideoFrame::unfilled(TJSCALED(width, factor), TJSCALED(height, factor));
  } catch (const std::bad_alloc&) {
    return badPicture("no memory for its pixels");
  }
  // BGRA in memory is the frame's 0xAARRGGBB word on a little-endian machine.
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "frame words are written as little-endian ARGB");
  const int status = tjDecompress2(handle, data.data(), size, reinterpret_cast<unsigned char*>(frame.row(0)),
                                   frame.width(), frame.width() * 4, frame.height(), TJPF_BGRA, 0);
  // A warning (a truncated scan, say) still fills every row: the rest is grey.
  if (status != 0 && tjGetErrorCode(handle) != TJERR_WARNING) {
    const std::string why = tjGetErrorStr2(handle);
    decompressor.renew();
    return badPicture(why);
  }
  return frame;
}

}  // namespace platform
