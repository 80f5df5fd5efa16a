/*
 * Shows the application in an SDL window and drives it from the main run loop on the system clock.
 * create opens the video subsystem, picks a scale and opens a window with a software renderer.
 * launch sizes the screen in points from the window and starts a display link that renders each
 * frame. run alternates processEvents with short run-loop slices until the window is closed.
 * processEvents turns mouse, wheel, window and key events into touches, scrolls, background
 * changes and key handling. Each frame is painted by cairo into a pixel buffer, copied to a
 * streaming texture and presented.
 */
#include "platform/render/WindowHost.h"

#include <SDL.h>
#include <cairo.h>

#include <cmath>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/RunLoop.h"
#include "platform/render/Painter.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Window.h"

namespace platform {

// Owns the SDL objects. The destructor releases them in reverse order of creation and closes the
// video subsystem that create opened, also when create fails part way and drops the Impl.
struct WindowHost::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  std::vector<std::uint8_t> pixels;

  ~Impl() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {
Error hostError(const std::string& text) {
  Error error{"WindowHost", 1, {}};
  error.userInfo[Error::kDescriptionKey] = text;
  return error;
}
}  // namespace

Result<std::shared_ptr<WindowHost>> WindowHost::create(Options options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return hostError(std::string("no display: ") + SDL_GetError());
  auto impl = std::make_unique<Impl>();
  double scale = 1.0;
  if (options.scale) {
    scale = *options.scale;
  } else {
    SDL_DisplayMode mode;
    // Without a given scale, a desktop at least 1400 pixels high gets scale 2; a smaller desktop
    // or a failed query keeps 1.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h >= 1400) scale = 2.0;
  }
  // The window is sized in pixels: 375 by 667 points at scale 2 make a 750 by 1334 window.
  int width = static_cast<int>(std::lround(options.screenSize.width * scale));
  int height = static_cast<int>(std::lround(options.screenSize.height * scale));
  Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  impl->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (impl->window == nullptr) return hostError(std::string("cannot open a window: ") + SDL_GetError());
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (impl->renderer == nullptr) return hostError(std::string("cannot draw in the window: ") + SDL_GetError());
  auto host = std::make_shared<WindowHost>(std::move(impl), scale);
  // The run loop moves to the real clock only once the window exists, so a failed create leaves
  // the loop as it was.
  RunLoop::main().reset(std::make_shared<SystemClock>());
  return host;
}

WindowHost::WindowHost(std::unique_ptr<Impl> impl, double scale) : impl_(std::move(impl)), scale_(scale) {}

WindowHost::~WindowHost() {
  // The display link's callback captures this, so the link is invalidated before the host goes
  // away.
  if (frameLink_) frameLink_->invalidate();
  Application::shared().reset();
}

std::optional<Error> WindowHost::launch(std::shared_ptr<ApplicationDelegate> delegate,
                                        Application::Configuration configuration, const LaunchOptions& options) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(impl_->window, &width, &height);
  // The screen size comes from the window as it actually opened, divided back into points.
  configuration.screenSize = {width / scale_, height / scale_};
  configuration.screenScale = scale_;
  if (auto error = Application::shared().launch(std::move(delegate), options, std::move(configuration))) return error;
  // The display link starts only after a successful launch.
  frameLink_ = DisplayLink::create([this] { renderFrame(); });
  frameLink_->addToRunLoop(RunLoop::main());
  return std::nullopt;
}

bool WindowHost::processEvents() {
  auto window = Application::shared().keyWindow();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // Each event is stamped with the run loop's clock when it is taken from the queue, not with
    // SDL's own timestamp.
    double now = RunLoop::main().clock().monotonic();
    switch (event.type) {
      case SDL_QUIT:
        open_ = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && window) {
          // mouseDown_ keeps motion without a pressed left button from turning into touches, and
          // keeps a release without a press from ending one.
          mouseDown_ = true;
          window->sendTouch(TouchPhase::began, {event.button.x / scale_, event.button.y / scale_}, now);
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && window) {
          window->sendTouch(TouchPhase::moved, {event.motion.x / scale_, event.motion.y / scale_}, now);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_ && window) {
          mouseDown_ = false;
          window->sendTouch(TouchPhase::ended, {event.button.x / scale_, event.button.y / scale_}, now);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (window) {
          int x = 0;
          int y = 0;
          SDL_GetMouseState(&x, &y);
          // For a wheel reported as flipped, multiplying by -1 turns the values back to the
          // unflipped direction before they are sent.
          double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
          window->sendScrollWheel({x / scale_, y / scale_}, flip * event.wheel.x, flip * event.wheel.y);
        }
        break;
      case SDL_WINDOWEVENT:
        // A minimised window is an app in the background, as on a phone.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::shared().enterBackground();
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) Application::shared().enterForeground();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        {
          const KeyEvent key{SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0};
          // The host's own keys are tried first; only the keys it does not handle reach
          // keyHandler_, and only when one is set.
          if (!hostKeys_.handle(key) && keyHandler_) keyHandler_(key);
        }
        break;
      default:
        break;
    }
  }
  return open_;
}

void WindowHost::run() {
  auto& loop = RunLoop::main();
  while (processEvents()) loop.runOnce(1.0 / 240.0);
  Application::shared().terminate();
}

void WindowHost::renderFrame() {
  auto window = Application::shared().keyWindow();
  if (!window) return;
  window->layoutIfNeeded();
  int width = static_cast<int>(std::lround(window->bounds().width() * scale_));
  int height = static_cast<int>(std::lround(window->bounds().height() * scale_));
  // A key window of zero size gives no frame.
  if (width <= 0 || height <= 0) return;
  int shownWidth = 0;
  int shownHeight = 0;
  SDL_GetWindowSize(impl_->window, &shownWidth, &shownHeight);
  // The SDL window follows the key window's size whenever the bounds times the scale no longer
  // match it.
  if (shownWidth != width || shownHeight != height) SDL_SetWindowSize(impl_->window, width, height);
  // The texture is made again only when the frame size changes.
  if (impl_->texture == nullptr || impl_->textureWidth != width || impl_->textureHeight != height) {
    if (impl_->texture != nullptr) SDL_DestroyTexture(impl_->texture);
    impl_->texture =
        SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    impl_->textureWidth = width;
    impl_->textureHeight = height;
  }
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  impl_->pixels.assign(static_cast<std::size_t>(stride) * height, 0);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(impl_->pixels.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_t* cr = cairo_create(surface);
  // The frame is painted opaque black first, so it is black wherever no view draws.
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_paint(cr);
  cairo_scale(cr, scale_, scale_);
  {
    GraphicsContext context(cr);
    Painter::paint(*window, context, true);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // cairo's ARGB32 and SDL's ARGB8888 are both 32-bit words in native order, so the buffer is
  // copied unchanged with cairo's stride.
  SDL_UpdateTexture(impl_->texture, nullptr, impl_->pixels.data(), stride);
  SDL_RenderClear(impl_->renderer);
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
}

ImageRef WindowHost::screenshot() {
  int width = 0;
  int height = 0;
  // The renderer's output size is in pixels, so the screenshot has the window's full resolution; a
  // failed query or an empty output gives null.
  if (SDL_GetRendererOutputSize(impl_->renderer, &width, &height) != 0 || width <= 0 || height <= 0) return nullptr;
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height);
  // A failed read of the pixels also gives null.
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), stride) != 0) {
    return nullptr;
  }
  return Image::fromPixels(width, height, stride, std::move(pixels));
}

}  // namespace platform
