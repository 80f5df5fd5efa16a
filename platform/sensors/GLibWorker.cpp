#include "platform/sensors/GLibWorker.h"

#include <future>
#include <memory>

#include <glib.h>

namespace platform {

GLibWorker::GLibWorker() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  // A thread that cannot be had (no memory, no threads left) fails the
  // construction; the context and loop go with it.
  struct Release {
    GLibWorker* worker;
    ~Release() {
      if (!worker) return;
      g_main_loop_unref(worker->loop_);
      g_main_context_unref(worker->context_);
    }
  } release{this};
  thread_ = std::thread([this] {
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    // Let what was already dispatched finish its clean-up (unsubscribed
    // signal handlers free their data from idle callbacks).
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
  });
  release.worker = nullptr;
}

GLibWorker::~GLibWorker() {
  invoke([loop = loop_] { g_main_loop_quit(loop); });
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void GLibWorker::invoke(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, &GLibWorker::runQueued, this, nullptr);
  g_source_attach(source, context_);
  g_source_unref(source);
}

int GLibWorker::runQueued(void* worker) {
  auto* self = static_cast<GLibWorker*>(worker);
  std::deque<std::function<void()>> due;
  {
    std::lock_guard lock(self->mutex_);
    due.swap(self->tasks_);
  }
  for (auto& task : due) task();
  return G_SOURCE_REMOVE;
}

void GLibWorker::invokeAndWait(const std::function<void()>& task) {
  if (onWorkerThread()) {
    task();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  invoke([&task, done] {
    task();
    done->set_value();
  });
  finished.wait();
}

}  // namespace platform
