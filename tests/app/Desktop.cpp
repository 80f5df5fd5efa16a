#include "tests/app/Desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace program_test {

namespace {

Display* x(void* display) {
  return static_cast<Display*>(display);
}

// How long one wait for the server's events lasts before the screen is
// looked at again.
constexpr long kLongestWaitMilliseconds = 50;

// A request about a window that is going or not yet shown fails; the caller
// sees the failure in the result and asks again, instead of the test ending.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

Desktop::Desktop() {
  // The server writes its display number when it takes connections.
  server_ = std::make_unique<testing_support::ChildProcess>(
      "/usr/bin/Xvfb", std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  if (!server_->started()) return;
  number_ = server_->readLine(20.0);
  if (number_.empty()) return;
  display_ = XOpenDisplay((":" + number_).c_str());
  XSetErrorHandler(ignoreErrors);
  if (display_ != nullptr) XSelectInput(x(display_), DefaultRootWindow(x(display_)), SubstructureNotifyMask);
}

Desktop::~Desktop() {
  if (display_ != nullptr) XCloseDisplay(x(display_));
  if (server_) server_->stop(SIGTERM);
}

Desktop::WindowId Desktop::waitForWindow(const std::string& title, std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  Display* display = x(display_);
  while (Clock::now() < deadline) {
    // A program may make and drop windows while it sets up: what counts is
    // the one on the screen now.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
    if (const WindowId shown = shownWindow(title)) return shown;
    // The round trips of shownWindow() may have read the very event that
    // tells of the window into Xlib's queue, where poll() never sees it; and
    // a title set after the window is shown sends the root no event at all.
    // So the wait is short, and the screen is looked at again after it.
    if (XQLength(display) > 0) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(std::clamp<long>(left, 0, kLongestWaitMilliseconds)));
  }
  return shownWindow(title);
}

platform::ImageRef Desktop::picture(const std::string& title) {
  Display* display = x(display_);
  const WindowId window = shownWindow(title);
  if (window == 0) return nullptr;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
    return nullptr;
  }
  // Read from the screen (the root window) where the window lies, as a screenshot does.
  const ::Window root = DefaultRootWindow(display);
  int left = 0;
  int top = 0;
  ::Window child = 0;
  if (XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child) == 0) {
    return nullptr;
  }
  XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return nullptr;
  }
  const int stride = attributes.width * 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * attributes.height);
  for (int row = 0; row < attributes.height; ++row) {
    for (int column = 0; column < attributes.width; ++column) {
      const std::uint32_t argb = 0xff000000u | (static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xffffffu);
      std::memcpy(&pixels[static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column) * 4], &argb, 4);
    }
  }
  XDestroyImage(image);
  return platform::Image::fromPixels(attributes.width, attributes.height, stride, std::move(pixels));
}

bool Desktop::close(const std::string& title) {
  Display* display = x(display_);
  const WindowId window = shownWindow(title);
  if (window == 0) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  return true;
}

Desktop::WindowId Desktop::shownWindow(const std::string& title) {
  Display* display = x(display_);
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  WindowId found = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
        nameOf(children[i]) == title) {
      found = children[i];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::string Desktop::nameOf(WindowId window) {
  char* name = nullptr;
  if (XFetchName(x(display_), window, &name) == 0 || name == nullptr) return {};
  std::string text = name;
  XFree(name);
  return text;
}

}  // namespace program_test
