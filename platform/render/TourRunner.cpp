/*
 * Plays a parsed tour against a HeadlessHost one step at a time and reports the first failing step
 * with its number and description. Every step ends with settleNetwork. It blocks on the real clock
 * until HttpSession has nothing in flight, then drains the main loop so that answers are delivered
 * before the next step reads the screen. Waits advance the host in whole display frames with a
 * settle after each frame, so the frame in which answers arrive depends on the frame count, not on
 * network speed.
 */
#include "platform/render/TourRunner.h"

#include <cmath>
#include <system_error>

#include "platform/core/RunLoop.h"
#include "platform/net/HttpSession.h"
#include "platform/render/HeadlessHost.h"
#include "platform/ui/ViewSearch.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

Error stepError(std::size_t index, const Tour::Step& step, const std::string& problem) {
  return Error{
      Tour::kErrorDomain,
      2,
      {{Error::kDescriptionKey, "step " + std::to_string(index + 1) + " (" + Tour::describe(step) + "): " + problem}}};
}

}  // namespace

TourRunner::TourRunner(HeadlessHost& host, Options options)
    : host_(host), options_(std::move(options)), controls_(options_.device) {}

std::optional<Error> TourRunner::run(const Tour& tour) {
  // Requests started during launch are settled before the first step; a timeout here has no step
  // to name.
  if (auto problem = settleNetwork()) return Error{Tour::kErrorDomain, 2, {{Error::kDescriptionKey, *problem}}};
  for (std::size_t i = 0; i < tour.steps.size(); ++i) {
    if (auto problem = perform(tour.steps[i])) return stepError(i, tour.steps[i], *problem);
  }
  return std::nullopt;
}

std::optional<std::string> TourRunner::perform(const Tour::Step& step) {
  // Wait, tap and snapshot settle on their own and return at once; the other kinds fall through to
  // the settle at the end.
  if (const auto* wait = std::get_if<Tour::Wait>(&step)) return this->wait(wait->seconds);
  if (const auto* tap = std::get_if<Tour::Tap>(&step)) return this->tap(*tap);
  if (const auto* snapshot = std::get_if<Tour::Snapshot>(&step)) return this->snapshot(snapshot->name);
  if (const auto* wheel = std::get_if<Tour::Wheel>(&step)) {
    auto window = host_.application().keyWindow();
    if (!window) return std::string("there is no window");
    window->sendScrollWheel(wheel->at, 0.0, wheel->notches);
  } else if (const auto* turn = std::get_if<Tour::Turn>(&step)) {
    if (turn->heading) options_.device->updateHeading(Heading{*turn->heading});
    if (turn->tilt) controls_.setTilt(*turn->tilt);
  } else if (const auto* fix = std::get_if<Tour::Fix>(&step)) {
    const double now = RunLoop::main().now();
    const ScriptedFix& f = fix->fix;
    // Subtracting the age dates the fix that many seconds before the run loop's current time.
    options_.device->updateLocations(
        {Location::make(f.coordinate, f.altitude, f.horizontalAccuracy, f.verticalAccuracy, now - f.age)});
  }
  return settleNetwork();
}

std::optional<std::string> TourRunner::wait(double seconds) {
  // Whole frames, so that answers arrive at the same frame on every run.
  const double frame = 1.0 / RunLoop::kFrameRate;
  // The small subtraction keeps rounding error from adding a frame: with a frame rate of 60, 0.5 s
  // gives 30 frames even if the division comes out a hair above 30. A wait of 0 runs no frames.
  const auto frames = static_cast<long>(std::ceil(seconds / frame - 1e-9));
  for (long i = 0; i < frames; ++i) {
    host_.advance(frame);
    if (auto problem = settleNetwork()) return problem;
  }
  return std::nullopt;
}

std::optional<std::string> TourRunner::tap(const Tour::Tap& tap) {
  auto window = host_.application().keyWindow();
  if (!window) return "there is no window";
  Point point;
  if (tap.point) {
    point = *tap.point;
  } else {
    const auto view = tap.identifier.empty() ? ViewSearch::withText(*window, tap.text)
                                             : ViewSearch::withIdentifier(*window, tap.identifier);
    if (!view) return std::string("no such view on the screen");
    // The tap lands on the centre of the view's bounds, converted out of the view's own
    // coordinates.
    point = view->convertPointTo(view->bounds().center(), nullptr);
  }
  host_.tap(point);
  return settleNetwork();
}

std::optional<std::string> TourRunner::snapshot(const std::string& name) {
  std::error_code error;
  // A failure to make the folder is ignored here; the write that follows then reports it.
  std::filesystem::create_directories(options_.outputFolder, error);
  const auto path = options_.outputFolder / (name + ".png");
  // Nothing is drawn between frames here, so what a drawing asks for (map
  // tiles) is asked for by a first drawing and awaited before the picture.
  host_.snapshot();
  if (auto problem = settleNetwork()) return problem;
  if (auto failure = host_.writeSnapshot(path)) return failure->description();
  snapshots_.push_back(path);
  return std::nullopt;
}

std::optional<std::string> TourRunner::settleNetwork() {
  // An answer may start the next request (details after a search, photos
  // after places), so this goes on until a pass finds nothing in flight.
  for (;;) {
    // Each pass may wait up to networkTimeout, so the limit holds per pass, not for the whole
    // settle.
    if (!HttpSession::waitUntilIdle(options_.networkTimeout)) return std::string("the network did not answer in time");
    RunLoop::main().drain();
    // A zero-timeout check after draining catches requests that the delivered answers have just
    // started; if there are any, the loop waits again.
    if (HttpSession::waitUntilIdle(0.0)) return std::nullopt;
  }
}

}  // namespace platform
