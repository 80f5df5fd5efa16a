/*
 * Runs a private D-Bus daemon for the sensor tests and python-dbusmock services on it. The
 * constructor spawns dbus-daemon, reads the bus address it prints and connects to it. startMock
 * launches a mock with the system bus address pointing at the private bus and waits for its name
 * to appear, while stopMock kills a mock and waits for the name to go. Every wait runs on a main
 * context of its own and is bounded, so a hung child fails the test instead of stalling it. The
 * destructor ends the mocks, then the connection, then the daemon.
 */
#include "tests/sensors/PrivateBus.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

namespace sensors_test {

namespace {

// The distribution's interpreter, which has the dbus and dbusmock modules.
constexpr const char* kPython = "/usr/bin/python3";
// No wait on a child of the test lasts longer than this.
constexpr guint kWaitSeconds = 10;

// Runs in the child before it starts its program: every signal at its
// default and none blocked, whatever the test runner was started with (a
// background job has SIGINT ignored).
void defaultSignals(gpointer) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // sigaction refuses SIGKILL and SIGSTOP, and those failures are ignored; ignored dispositions
  // and blocked signals survive exec, which is why they are reset here.
  for (int number = 1; number < NSIG; ++number) sigaction(number, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

GSubprocessLauncher* newLauncher(GSubprocessFlags flags) {
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(flags);
  // Every child is spawned through this launcher, so each one gets the signal reset above.
  g_subprocess_launcher_set_child_setup(launcher, defaultSignals, nullptr, nullptr);
  return launcher;
}

// Starts an asynchronous call with `begin(cancellable, callback, data)` on a
// context of its own and runs it until it finishes or kWaitSeconds pass, when
// it is cancelled. `finish(result)` takes the result on completion.
template <typename Begin, typename Finish>
void finishWithin(Begin begin, Finish finish) {
  // The state lives on this stack frame and the callback reaches it through its data pointer, so
  // the loop below must not return before the callback has run. A GIO call that is cancelled still
  // completes and calls back, so waiting for done is bounded by the timeout.
  struct State {
    Finish* finish;
    bool done = false;
  } state{&finish};
  GMainContext* context = g_main_context_new();
  // GIO delivers an async result on the thread-default context current when the call begins, so
  // pushing this one first means only this call and the timeout are dispatched by the loop.
  g_main_context_push_thread_default(context);
  GCancellable* cancellable = g_cancellable_new();
  begin(
      cancellable,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* waiting = static_cast<State*>(data);
        (*waiting->finish)(source, result);
        waiting->done = true;
      },
      &state);
  GSource* timeout = g_timeout_source_new_seconds(kWaitSeconds);
  g_source_set_callback(
      timeout,
      [](gpointer data) {
        // The timeout only cancels the call; the loop still waits for its callback.
        g_cancellable_cancel(static_cast<GCancellable*>(data));
        return G_SOURCE_REMOVE;
      },
      cancellable, nullptr);
  g_source_attach(timeout, context);
  while (!state.done) g_main_context_iteration(context, TRUE);
  // The timeout may not have fired, so it is detached from the context before the cancellable it
  // points to is released.
  g_source_destroy(timeout);
  g_source_unref(timeout);
  g_object_unref(cancellable);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

// Ends `process` and waits for it, never longer than kWaitSeconds.
void endProcess(GSubprocess* process) {
  // On UNIX this sends SIGKILL; the wait that follows reaps the child.
  g_subprocess_force_exit(process);
  finishWithin(
      [process](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
        g_subprocess_wait_async(process, cancellable, callback, data);
      },
      [](GObject* source, GAsyncResult* result) {
        // The outcome, and any error, is not needed.
        g_subprocess_wait_finish(G_SUBPROCESS(source), result, nullptr);
      });
}

}  // namespace

PrivateBus::PrivateBus() {
  GError* error = nullptr;
  GSubprocessLauncher* launcher = newLauncher(G_SUBPROCESS_FLAGS_STDOUT_PIPE);
  // --nofork keeps the daemon as this process's child so it can be killed, and --print-address=1
  // writes its address as a line on the piped stdout.
  daemon_ = g_subprocess_launcher_spawn(launcher, &error, "dbus-daemon", "--session", "--nofork",
                                        "--print-address=1", nullptr);
  g_object_unref(launcher);
  if (!daemon_) {
    // A daemon that cannot be spawned leaves the object with an empty address.
    g_clear_error(&error);
    return;
  }
  GDataInputStream* out = g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon_));
  gchar* line = nullptr;
  finishWithin(
      [out](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
        g_data_input_stream_read_line_async(out, G_PRIORITY_DEFAULT, cancellable, callback, data);
      },
      [&line](GObject* source, GAsyncResult* result) {
        line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, nullptr, nullptr);
      });
  g_object_unref(out);
  // The line is null if the read failed or timed out; the daemon is still ended by the destructor.
  if (!line) return;
  address_ = line;
  g_free(line);
  connection_ = g_dbus_connection_new_for_address_sync(
      address_.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  g_clear_error(&error);
  // After this, address_ is non-empty only when a connection was made.
  if (!connection_) address_.clear();
}

PrivateBus::~PrivateBus() {
  for (GSubprocess* mock : mocks_) {
    endProcess(mock);
    g_object_unref(mock);
  }
  if (connection_) {
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  if (daemon_) {
    endProcess(daemon_);
    g_object_unref(daemon_);
  }
}

int PrivateBus::startMock(const std::vector<std::string>& arguments, const std::string& name) {
  GSubprocessLauncher* launcher = newLauncher(G_SUBPROCESS_FLAGS_STDOUT_SILENCE);
  // Mocks started for the system bus therefore register on the private bus.
  g_subprocess_launcher_setenv(launcher, "DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), TRUE);
  std::vector<const char*> argv{kPython, "-m", "dbusmock"};
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  // The arguments follow "python3 -m dbusmock" unchanged.
  GSubprocess* mock = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
  g_object_unref(launcher);
  if (!mock) {
    ADD_FAILURE() << "cannot start python3-dbusmock: " << error->message;
    g_clear_error(&error);
    return -1;
  }
  mocks_.push_back(mock);
  if (!waitForOwner(name, true)) ADD_FAILURE() << "the mock never took the name " << name;
  // The index is what stopMock takes; a mock that never took its name is still kept and counted.
  return static_cast<int>(mocks_.size()) - 1;
}

bool PrivateBus::stopMock(int number, const std::string& name) {
  // The process stays in mocks_ so later indices don't shift; the destructor waits for it.
  if (number < 0 || static_cast<std::size_t>(number) >= mocks_.size()) return false;
  g_subprocess_force_exit(mocks_[static_cast<std::size_t>(number)]);
  // The result says whether the name was released within the wait.
  return waitForOwner(name, false);
}

GVariant* PrivateBus::call(const std::string& name, const std::string& path, const std::string& interface,
                           const std::string& method, GVariant* parameters) {
  GError* error = nullptr;
  // The call blocks for up to 10000 ms. A floating parameters value is consumed, and the reply is
  // a new reference the caller must release; on failure it is null and the test is marked failed.
  GVariant* reply =
      g_dbus_connection_call_sync(connection_, name.c_str(), path.c_str(), interface.c_str(), method.c_str(),
                                  parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (!reply) {
    ADD_FAILURE() << method << " failed: " << error->message;
    g_clear_error(&error);
  }
  return reply;
}

// Follows the name's owner on a context of its own until the answer is the
// one wanted or 10 s pass.
bool PrivateBus::waitForOwner(const std::string& name, bool owned) {
  struct State {
    bool known = false;
    bool owned = false;
    bool timedOut = false;
  } state;
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  // known stays false until the watch first reports an owner or its absence, so the initial state
  // is never taken for the answer.
  const auto appeared = [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    static_cast<State*>(data)->known = true;
    static_cast<State*>(data)->owned = true;
  };
  const auto vanished = [](GDBusConnection*, const gchar*, gpointer data) {
    static_cast<State*>(data)->known = true;
    static_cast<State*>(data)->owned = false;
  };
  // The watch's callbacks run on the context just pushed, so only this loop dispatches them.
  const guint watch = g_bus_watch_name_on_connection(connection_, name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, appeared,
                                                     vanished, &state, nullptr);
  GSource* timeout = g_timeout_source_new_seconds(10);
  g_source_set_callback(
      timeout,
      [](gpointer data) {
        static_cast<State*>(data)->timedOut = true;
        return G_SOURCE_REMOVE;
      },
      &state, nullptr);
  g_source_attach(timeout, context);
  while (!(state.known && state.owned == owned) && !state.timedOut) g_main_context_iteration(context, TRUE);
  g_source_destroy(timeout);
  g_source_unref(timeout);
  g_bus_unwatch_name(watch);
  // Runs whatever the watch still has queued before the context and the state go away.
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  // True only when the wanted state was seen; false after the timeout.
  return state.known && state.owned == owned;
}

}  // namespace sensors_test
