#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/capture/FrameStream.h"

namespace platform {

// Streams one V4L2 device with memory-mapped buffers. A capture thread
// waits for filled buffers, turns each (YUYV or MJPEG) into a frame and puts
// it into the mailbox. When the device goes away or fails, the thread ends
// and the stream simply delivers nothing more.
class V4l2Stream final : public FrameStream {
 public:
  // Takes ownership of the open device descriptor `fd`.
  explicit V4l2Stream(int fd);
  ~V4l2Stream() override;
  V4l2Stream(const V4l2Stream&) = delete;
  V4l2Stream& operator=(const V4l2Stream&) = delete;

  void start(std::shared_ptr<FrameMailbox> mailbox) override;
  void stop() override;
  void setTargetSize(FrameSize size) override;

 private:
  struct Buffer {
    void* start = nullptr;
    std::size_t length = 0;
  };

  bool negotiateFormat();
  bool mapBuffers();
  void releaseBuffers();
  // Undoes what start() set up, whatever part of it was done.
  void endStream();
  void captureLoop(const std::shared_ptr<FrameMailbox>& mailbox);
  std::shared_ptr<const VideoFrame> decode(const Buffer& buffer, std::size_t bytesUsed) const;

  int fd_;
  int wakeFd_ = -1;  // an eventfd that tells the capture thread to stop
  std::thread thread_;
  std::vector<Buffer> buffers_;
  std::uint32_t pixelFormat_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  bool streaming_ = false;
  // The target size, read by the capture thread: width in the high half.
  std::atomic<std::uint64_t> targetSize_{0};
};

}  // namespace platform
