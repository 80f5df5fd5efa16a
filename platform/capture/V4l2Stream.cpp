/*
 * Streams a V4L2 camera: start() picks a format from kWishes, maps and queues the driver's
 * buffers, turns streaming on and runs captureLoop on its own thread. That thread waits on the
 * camera and on wakeFd_, decodes each filled buffer at the current target size into the mailbox,
 * and gives the buffer back to the driver. stop() wakes and joins the thread before endStream()
 * unmaps the buffers, so the thread never reads unmapped memory.
 */
#include "platform/capture/V4l2Stream.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>

#include <linux/videodev2.h>

#include "platform/capture/JpegDecoder.h"
#include "platform/capture/V4l2Device.h"
#include "platform/capture/YuyvDecoder.h"

namespace platform {

namespace {

// The driver may grant another count, and mapBuffers() maps whatever count comes back.
constexpr std::uint32_t kBufferCount = 4;

// Formats asked for, best first: MJPEG keeps 1280 × 720 at full rate on
// USB 2 cameras; YUYV is what every webcam offers.
struct Wish {
  std::uint32_t pixelFormat;
  std::uint32_t width;
  std::uint32_t height;
};
constexpr std::array<Wish, 2> kWishes{{{V4L2_PIX_FMT_MJPEG, 1280, 720}, {V4L2_PIX_FMT_YUYV, 640, 480}}};

}  // namespace

V4l2Stream::V4l2Stream(int fd) : fd_(fd) {}

V4l2Stream::~V4l2Stream() {
  stop();
  ::close(fd_);
}

// The driver adjusts a request to what it supports, so its reply is checked. A different pixel
// format, or a side that is zero or beyond kMaxPictureSide, moves on to the next wish.
bool V4l2Stream::negotiateFormat() {
  for (const auto& wish : kWishes) {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.pixelformat = wish.pixelFormat;
    format.fmt.pix.width = wish.width;
    format.fmt.pix.height = wish.height;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    if (v4l2Ioctl(fd_, VIDIOC_S_FMT, &format) == -1) continue;
    const auto& pix = format.fmt.pix;
    if (pix.pixelformat != wish.pixelFormat) continue;
    if (pix.width == 0 || pix.height == 0 || pix.width > kMaxPictureSide || pix.height > kMaxPictureSide) continue;
    pixelFormat_ = pix.pixelformat;
    width_ = static_cast<int>(pix.width);
    height_ = static_cast<int>(pix.height);
    // A zero bytesperline falls back to YUYV's two bytes per pixel: 640 wide gives 1280.
    stride_ = pix.bytesperline != 0 ? pix.bytesperline : pix.width * 2;
    return true;
  }
  return false;
}

// Each buffer is queued as soon as it is mapped, so all are with the driver when streaming starts.
// A failure part-way leaves the mapped ones in buffers_ for releaseBuffers() to unmap.
bool V4l2Stream::mapBuffers() {
  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (v4l2Ioctl(fd_, VIDIOC_REQBUFS, &request) == -1 || request.count == 0) return false;
  for (std::uint32_t i = 0; i < request.count; ++i) {
    v4l2_buffer info{};
    info.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    info.memory = V4L2_MEMORY_MMAP;
    info.index = i;
    if (v4l2Ioctl(fd_, VIDIOC_QUERYBUF, &info) == -1) return false;
    void* start = ::mmap(nullptr, info.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, info.m.offset);
    if (start == MAP_FAILED) return false;
    buffers_.push_back({start, info.length});
    if (v4l2Ioctl(fd_, VIDIOC_QBUF, &info) == -1) return false;
  }
  return true;
}

void V4l2Stream::releaseBuffers() {
  for (const auto& buffer : buffers_) ::munmap(buffer.start, buffer.length);
  buffers_.clear();
  // A request with count 0 frees the driver's buffers, so a later start() can negotiate again.
  v4l2_requestbuffers request{};
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  v4l2Ioctl(fd_, VIDIOC_REQBUFS, &request);
}

void V4l2Stream::start(std::shared_ptr<FrameMailbox> mailbox) {
  if (streaming_ || !mailbox) return;
  // A camera that cannot stream gives no picture; the session goes on without one.
  if (!negotiateFormat() || !mapBuffers()) {
    releaseBuffers();
    return;
  }
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // The eventfd must exist before the thread starts, since captureLoop polls it from its first
  // pass.
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
  if (wakeFd_ == -1 || v4l2Ioctl(fd_, VIDIOC_STREAMON, &type) == -1) {
    endStream();
    return;
  }
  try {
    thread_ = std::thread([this, mailbox = std::move(mailbox)] { captureLoop(mailbox); });
  } catch (const std::system_error&) {
    // No thread left to capture on: no picture, as for a camera that cannot stream.
    endStream();
    return;
  }
  // Set last, so stop() joins only a thread that was really started.
  streaming_ = true;
}

void V4l2Stream::endStream() {
  if (wakeFd_ != -1) ::close(wakeFd_);
  wakeFd_ = -1;
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  v4l2Ioctl(fd_, VIDIOC_STREAMOFF, &type);
  releaseBuffers();
}

void V4l2Stream::stop() {
  if (!streaming_) return;
  streaming_ = false;
  // Writing 1 makes the eventfd readable, which wakes the thread's poll.
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
  thread_.join();
  endStream();
}

void V4l2Stream::captureLoop(const std::shared_ptr<FrameMailbox>& mailbox) {
  for (;;) {
    std::array<pollfd, 2> waits{{{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
    if (::poll(waits.data(), waits.size(), -1) == -1) {
      if (errno == EINTR) continue;
      return;
    }
    // A wake-up wins over a ready buffer: the thread ends at once.
    if (waits[1].revents != 0) return;
    // An unplugged camera reports an error or hang-up: the stream ends.
    if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    if (!(waits[0].revents & POLLIN)) continue;

    v4l2_buffer filled{};
    filled.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    filled.memory = V4L2_MEMORY_MMAP;
    if (v4l2Ioctl(fd_, VIDIOC_DQBUF, &filled) == -1) {
      if (errno == EAGAIN) continue;
      return;
    }
    // A buffer flagged as damaged, or with an index outside the mapped set, is not decoded, but it
    // is still queued again below.
    if (filled.index < buffers_.size() && !(filled.flags & V4L2_BUF_FLAG_ERROR)) {
      const auto& buffer = buffers_[filled.index];
      if (auto frame = decode(buffer, std::min<std::size_t>(filled.bytesused, buffer.length)))
        mailbox->put(std::move(frame));
    }
    // Each dequeued buffer goes back to the driver, decoded or not, so the driver keeps all of
    // them to fill.
    if (v4l2Ioctl(fd_, VIDIOC_QBUF, &filled) == -1) return;
  }
}

void V4l2Stream::setTargetSize(FrameSize size) {
  const auto side = [](int value) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(value, 0)));
  };
  // Width goes in the high 32 bits and height in the low: 640 × 480 is stored as 640 << 32 | 480,
  // and negative sides become 0. A single atomic store keeps the pair consistent for the capture
  // thread.
  targetSize_.store(side(size.width) << 32 | side(size.height), std::memory_order_relaxed);
}

std::shared_ptr<const VideoFrame> V4l2Stream::decode(const Buffer& buffer, std::size_t bytesUsed) const {
  const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(buffer.start), bytesUsed);
  const std::uint64_t packed = targetSize_.load(std::memory_order_relaxed);
  const FrameSize target{static_cast<int>(packed >> 32), static_cast<int>(packed & 0xFFFFFFFFu)};
  auto frame = pixelFormat_ == V4L2_PIX_FMT_MJPEG ? decodeJpeg(data, target)
                                                  : decodeYuyv(data, width_, height_, stride_, target);
  // A damaged frame is skipped; the preview keeps the one before.
  if (!frame) return nullptr;
  return std::make_shared<const VideoFrame>(std::move(frame).value());
}

}  // namespace platform
