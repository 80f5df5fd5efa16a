#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace platform {

// A GLib main context run on a thread of its own. D-Bus work of the system
// sensor services happens there: GDBus delivers its signals and answers to
// the context that was the thread's default when a call or subscription was
// made, so everything that talks to the bus is invoked onto this thread and
// hands its results to our main loop with RunLoop::post. Our run loop thus
// needs no GLib integration, and a slow service never holds up a frame.
class GLibWorker {
 public:
  // Throws std::system_error when the thread cannot be started.
  GLibWorker();
  // Stops the loop and joins the thread; work not yet run is dropped.
  ~GLibWorker();
  GLibWorker(const GLibWorker&) = delete;
  GLibWorker& operator=(const GLibWorker&) = delete;

  // Thread-safe: runs `task` on the worker thread, in the order given.
  void invoke(std::function<void()> task);
  // Thread-safe: runs `task` on the worker thread and waits until it is done.
  void invokeAndWait(const std::function<void()>& task);
  bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  GMainContext* context() const { return context_; }

 private:
  // Runs the tasks queued so far; the idle source of each invoke() calls it.
  static int runQueued(void* worker);

  // Tasks travel through our own lock rather than as GLib source data, so
  // the hand-over between threads is one every tool can see.
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

}  // namespace platform
