/*
 * Runs a small screen, a white background with a translucent rounded panel and a button that
 * counts presses, in the headless host and in a real SDL window. The headless test checks that a
 * tap reaches the button and that snapshots have the expected size and colours, in memory and
 * written to a file. The window test also pushes SDL events to check that window events drive the
 * application state and that only keys the host does not use reach the key handler. It skips when
 * no window can be created.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/HeadlessHost.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TestOutput.h"

#if PF_TEST_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using platform::Color;
using platform::Object;
using platform::Rect;

// A screen with a coloured panel and a button that counts its presses.
class PanelScreen : public platform::ViewController {
 public:
  void viewDidLoad() override {
    view()->setBackgroundColor(Color::whiteColor());
    auto panel = Object::make<platform::View>(Rect{20, 100, 335, 200});
    // At alpha 0.9 the panel lets 10% of the white background through, which the colour checks
    // below rely on.
    panel->setBackgroundColor(Color{62 / 255.0, 92 / 255.0, 111 / 255.0, 0.9});
    panel->layer()->setCornerRadius(4);
    view()->addSubview(panel);
    button = Object::make<platform::Button>(platform::ButtonType::custom, Rect{330, 5, 40, 40});
    button->setTitle("map");
    button->setTitleColor(Color::blackColor());
    button->addAction([this](platform::Control&) { ++presses; }, platform::ControlEvent::touchUpInside);
    view()->addSubview(button);
  }
  std::shared_ptr<platform::Button> button;
  int presses = 0;
};

// Samples every fourth pixel in each direction and counts those whose red, green and blue add up
// to more than 0.3.
int countColoured(const platform::Image& image) {
  int coloured = 0;
  for (int y = 0; y < image.pixelHeight(); y += 4) {
    for (int x = 0; x < image.pixelWidth(); x += 4) {
      Color c = image.pixelAt(x, y);
      if (c.red + c.green + c.blue > 0.3) ++coloured;
    }
  }
  return coloured;
}

TEST(HostTest, HeadlessHostRunsTheAppAndWritesSnapshots) {
  platform::HeadlessHost host;
  auto screen = Object::make<PanelScreen>();
  platform::Application::Configuration configuration;
  configuration.rootViewController = [screen] { return screen; };
  ASSERT_FALSE(host.launch(nullptr, configuration));
  // The point lies inside the button's frame, which spans x 330 to 370 and y 5 to 45.
  host.tap({350, 25});
  EXPECT_EQ(screen->presses, 1);

  auto image = host.snapshot();
  ASSERT_TRUE(image);
  // The 375 x 667-point screen at scale 2 gives 750 x 1334 pixels.
  EXPECT_EQ(image->pixelWidth(), 750);
  EXPECT_EQ(image->pixelHeight(), 1334);
  Color panel = image->pixelAt(100, 400);
  // The panel at 0.9 over white: red = 0.9 x 62/255 + 0.1.
  EXPECT_NEAR(panel.red, 0.9 * 62 / 255.0 + 0.1, 0.02);

  auto path = testing_support::testOutputFolder() / "headless.png";
  std::filesystem::create_directories(path.parent_path());
  // writeSnapshot returns a falsy value on success.
  ASSERT_FALSE(host.writeSnapshot(path));
  auto written = platform::Image::fromFile(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->pixelWidth(), 750);
}

TEST(HostTest, WindowShowsTheScreen) {
#if PF_TEST_ADDRESS_SANITIZER
  // The display libraries that SDL loads keep allocations for the life of the process.
  __lsan::ScopedDisabler displayLibraries;
#endif
  platform::WindowHost::Options options;
  // At scale 1, pixels match points, so the sizes and positions below are in points.
  options.scale = 1.0;
  auto created = platform::WindowHost::create(options);
  // Skips rather than fails where no window can be opened.
  if (!created) GTEST_SKIP() << created.error().description();
  auto host = created.value();
  auto screen = Object::make<PanelScreen>();
  platform::Application::Configuration configuration;
  configuration.rootViewController = [screen] { return screen; };
  ASSERT_FALSE(host->launch(nullptr, configuration));
  host->processEvents();
  host->renderFrame();
  auto shot = host->screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixelWidth(), 375);
  EXPECT_EQ(shot->pixelHeight(), 667);
  int coloured = countColoured(*shot);
  // More than half of the sampled pixels must be coloured: 93 x 166 = 15,438 samples, so over
  // 7,719.
  EXPECT_GT(coloured, (375 / 4) * (667 / 4) / 2) << "the window is blank";
  Color panel = shot->pixelAt(100, 200);
  EXPECT_NEAR(panel.blue, 0.9 * 111 / 255.0 + 0.1, 0.03);

  // Window events drive the application's life cycle; other keys reach the key handler.
  std::vector<std::string> keys;
  host->setKeyHandler(
      [&keys](const platform::KeyEvent& key) { keys.push_back(key.key + (key.down ? " down" : " up")); });
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&event);
  // "Left" turns the simulated device and stays with the host; "X" is the app's.
  for (SDL_Keycode key : {SDLK_LEFT, SDLK_x}) {
    event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  // Returns true while no quit event has been seen.
  EXPECT_TRUE(host->processEvents());
  EXPECT_EQ(platform::Application::shared().applicationState(), platform::ApplicationState::background);
  // Left is used by the host's device keys, so only X reaches the handler, and only its press,
  // since no key-up was pushed.
  EXPECT_EQ(keys, (std::vector<std::string>{"X down"}));
  event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&event);
  event = {};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  // The quit event makes processEvents return false.
  EXPECT_FALSE(host->processEvents());
  // The restore was handled in the same pass and brought the app back to active.
  EXPECT_EQ(platform::Application::shared().applicationState(), platform::ApplicationState::active);
}

}  // namespace
