#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/CaptureDevice.h"
#include "platform/core/Error.h"

namespace capture_test {

// A stream the test drives: it remembers its mailbox while started, and the
// test puts frames into it from any thread.
class FakeStream final : public platform::FrameStream {
 public:
  void start(std::shared_ptr<platform::FrameMailbox> mailbox) override {
    if (mailbox_) return;
    mailbox_ = std::move(mailbox);
    ++starts;
  }
  void stop() override {
    if (!mailbox_) return;
    mailbox_.reset();
    ++stops;
  }
  // Puts a 2 × 2 frame of one colour; false when the stream is not started.
  bool put(std::uint32_t colour) {
    if (!mailbox_) return false;
    auto frame = std::make_shared<platform::VideoFrame>(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) frame->setPixel(x, y, colour);
    mailbox_->put(std::move(frame));
    return true;
  }
  void setTargetSize(platform::FrameSize size) override { targetSize = size; }
  std::shared_ptr<platform::FrameMailbox> mailbox() const { return mailbox_; }

  platform::FrameSize targetSize;
  int starts = 0;
  int stops = 0;

 private:
  std::shared_ptr<platform::FrameMailbox> mailbox_;
};

// A camera whose side, orientation support and opening are set by the test.
class FakeCamera final : public platform::CaptureDevice {
 public:
  explicit FakeCamera(std::string id, platform::CaptureDevicePosition position = platform::CaptureDevicePosition::back)
      : id_(std::move(id)), position_(position) {}

  std::string uniqueId() const override { return id_; }
  std::string localizedName() const override { return "Fake " + id_; }
  platform::CaptureDevicePosition position() const override { return position_; }
  bool isConnected() const override { return connected; }
  bool supportsVideoOrientation() const override { return orientationSupported; }
  platform::Result<std::shared_ptr<platform::FrameStream>> openStream() override {
    ++opens;
    if (openError) return *openError;
    auto stream = std::make_shared<FakeStream>();
    streams.push_back(stream);
    return std::shared_ptr<platform::FrameStream>(stream);
  }

  bool connected = true;
  bool orientationSupported = true;
  std::optional<platform::Error> openError;
  int opens = 0;
  std::vector<std::shared_ptr<FakeStream>> streams;

 private:
  std::string id_;
  platform::CaptureDevicePosition position_;
};

}  // namespace capture_test
