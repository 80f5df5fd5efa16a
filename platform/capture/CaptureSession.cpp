/*
 * Starting makes a mailbox and starts every input's stream into it, frames come back through
 * receive() on the main loop, and stopping stops the streams and closes the mailbox. The preview
 * size reaches each stream when the input is added and again whenever it changes.
 */
#include "platform/capture/CaptureSession.h"

#include <algorithm>

namespace platform {

CaptureSession::~CaptureSession() {
  stopRunning();
  // Frees the inputs so that another session may add them once this one is gone.
  for (const auto& input : inputs_) input->setInSession(false);
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
  // inputs_.empty() is what limits a session to one input.
  return input && !input->inSession() && inputs_.empty() && input->device()->isConnected();
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  if (!canAddInput(input)) return;
  input->setInSession(true);
  inputs_.push_back(input);
  input->stream().setTargetSize(previewSize_);
  // An input added to a running session starts its stream into the current mailbox at once.
  if (running_) input->stream().start(mailbox_);
}

void CaptureSession::startRunning() {
  if (running_) return;
  running_ = true;
  // stopRunning() closes the mailbox before the session can go, so the
  // receiver never runs on a destroyed session.
  mailbox_ = FrameMailbox::create([this](std::shared_ptr<const VideoFrame> frame) { receive(std::move(frame)); });
  for (const auto& input : inputs_) input->stream().start(mailbox_);
}

void CaptureSession::stopRunning() {
  if (!running_) return;
  running_ = false;
  for (const auto& input : inputs_) input->stream().stop();
  // Closing drops the receiver before the mailbox is released, so a hand-over already posted to
  // the main loop calls into no destroyed session.
  mailbox_->close();
  mailbox_.reset();
}

void CaptureSession::setPreviewSize(FrameSize size) {
  if (size == previewSize_) return;
  previewSize_ = size;
  for (const auto& input : inputs_) input->stream().setTargetSize(size);
}

std::shared_ptr<CaptureSession::FrameObserver> CaptureSession::observeFrames(FrameObserver observer) {
  auto token = std::make_shared<FrameObserver>(std::move(observer));
  // Expired tokens are pruned only here, when a new observer joins.
  std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
  observers_.push_back(token);
  return token;
}

void CaptureSession::receive(std::shared_ptr<const VideoFrame> frame) {
  latestFrame_ = std::move(frame);
  ++frameCount_;
  // An observer may drop its own or another token while we go.
  const auto observers = observers_;
  for (const auto& weak : observers)
    if (auto observer = weak.lock()) (*observer)();
}

}  // namespace platform
