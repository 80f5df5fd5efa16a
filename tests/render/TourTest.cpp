/*
 * Drives a headless application through tours. A TourScreen controller is built from an interface
 * file written to a test folder: its buttons count presses, and one fetches a text from a loopback
 * HTTP server into a label. The fixture registers the class, points the main resource bundle at
 * the folder, launches the host and keeps the screen, and TearDown restores the bundle root. A
 * TourRunner runs parsed steps against the host and a shared Device and writes snapshots under the
 * folder. Other tests check that Tour::parse names each fault's step, that the bundled tour loads,
 * and what text ViewSearch reads from labels and buttons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/ResourceBundle.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpSession.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/Tour.h"
#include "platform/render/TourRunner.h"
#include "platform/sensors/Device.h"
#include "platform/ui/ActionTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/OutletTable.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewSearch.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using platform::Tour;

// The screen of the test interface file: its buttons count their presses, and
// "Ask" fetches a text whose answer the screen shows.
class TourScreen : public platform::ViewController {
 public:
  using ViewController::ViewController;
  // The base outlets go first; lblAnswer is filled from the interface file's outlets map, whose
  // entry names the label with id answer.
  void outlets(platform::OutletTable& table) override {
    ViewController::outlets(table);
    table.add("lblAnswer", lblAnswer);
  }
  void actions(platform::ActionTable& table) override {
    ViewController::actions(table);
    // These names match the actions in kMain; the three buttons with identifier btnMore use both
    // more and hidden.
    table.add("more", &TourScreen::more);
    table.add("cafe", &TourScreen::cafe);
    table.add("hidden", &TourScreen::hidden);
    table.add("ask", &TourScreen::ask);
  }
  void more(platform::Object*) { ++morePresses; }
  void cafe(platform::Object*) { ++cafePresses; }
  void hidden(platform::Object*) { ++hiddenPresses; }
  void ask(platform::Object*) {
    auto url = platform::Url::parse(origin + "/answer");
    // A weak pointer lets the reply find the label gone without keeping it alive.
    std::weak_ptr<platform::Label> label = lblAnswer;
    platform::HttpSession::make()->get(*url, [label](auto body, auto, auto) {
      // The text is set in a task posted to the main run loop, and a failed fetch shows "none".
      platform::RunLoop::main().post([label, body] {
        if (auto l = label.lock()) l->setText(body.value_or("none"));
      });
    });
  }

  // Static so the fixture can set the server's origin before the interface file builds the screen.
  static inline std::string origin;
  std::weak_ptr<platform::Label> lblAnswer;
  int morePresses = 0;
  int cafePresses = 0;
  int hiddenPresses = 0;
};

// Of the three buttons with identifier btnMore, only the first is visible and on screen: one is
// hidden, and one sits at y 700, below the 667-point height of a 1334-pixel snapshot at scale 2.
constexpr const char* kMain = R"({
  "initialScreen": "screen",
  "screens": [{"id": "screen", "class": "TourScreen",
    "view": {"class": "View", "backgroundColor": "white", "subviews": [
      {"class": "Button", "frame": [20, 40, 100, 40], "accessibilityIdentifier": "btnMore", "title": "More",
       "titleColor": "black", "actions": [{"event": "touchUpInside", "target": "owner", "action": "more"}]},
      {"class": "Button", "frame": [200, 40, 100, 40], "accessibilityIdentifier": "btnMore", "hidden": true,
       "actions": [{"event": "touchUpInside", "target": "owner", "action": "hidden"}]},
      {"class": "Button", "frame": [20, 700, 100, 40], "accessibilityIdentifier": "btnMore", "title": "Gone",
       "actions": [{"event": "touchUpInside", "target": "owner", "action": "hidden"}]},
      {"class": "Button", "frame": [20, 120, 200, 60], "title": "Cafe", "titleColor": "blue",
       "actions": [{"event": "touchUpInside", "target": "owner", "action": "cafe"}]},
      {"class": "Button", "frame": [20, 200, 100, 40], "title": "Ask", "titleColor": "black",
       "actions": [{"event": "touchUpInside", "target": "owner", "action": "ask"}]},
      {"class": "Label", "id": "answer", "frame": [20, 260, 300, 40], "accessibilityIdentifier": "lblAnswer"}
    ]},
    "outlets": {"lblAnswer": "answer"}}]
})";

class TourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before launch so that the class named TourScreen in the interface file
    // can be built.
    platform::ClassRegistry::shared().add<TourScreen>("TourScreen");
    savedRoot = platform::ResourceBundle::main().root();
    platform::ResourceBundle::main().setRoot(folder);
    std::ofstream(folder / "TourMain.json") << kMain;
    // Every request is answered with status 200 and the text forty-two.
    server.answer({200, "forty-two", "text/plain"});
    TourScreen::origin = server.origin();
    platform::Application::Configuration configuration;
    configuration.mainInterfaceFile = "TourMain";
    const auto failure = host.launch(nullptr, configuration);
    ASSERT_FALSE(failure) << failure->description();
    // The screen is the key window's root view controller; if the cast fails, the test stops here.
    screen = std::dynamic_pointer_cast<TourScreen>(host.application().keyWindow()->rootViewController());
    ASSERT_TRUE(screen);
  }
  void TearDown() override { platform::ResourceBundle::main().setRoot(savedRoot); }

  Tour tour(const std::string& steps) {
    // Wraps the steps in a tour; on a parse failure the error is reported and an empty tour is
    // returned, so the test fails without crashing.
    auto parsed = Tour::parse(R"({"steps": [)" + steps + "]}");
    EXPECT_TRUE(parsed.ok()) << parsed.error().description();
    return parsed.ok() ? parsed.value() : Tour{};
  }

  std::filesystem::path folder = testing_support::makeTestFolder("tour");
  std::filesystem::path savedRoot;
  testing_support::LoopbackHttpServer server;
  platform::HeadlessHost host;
  std::shared_ptr<platform::Device> device = std::make_shared<platform::Device>();
  platform::TourRunner runner{host, {folder / "out", device, 10.0}};
  std::shared_ptr<TourScreen> screen;
};

TEST_F(TourTest, TapsFindShowingViewsByIdentifierTextOrPoint) {
  // Three taps reach More: by identifier, at the point 70, 60 inside its frame 20 to 120 by 40 to
  // 80, and by its title.
  const auto failure = runner.run(tour(R"({"tap": {"identifier": "btnMore"}}, {"tap": {"text": "Cafe"}},
                                          {"tap": [70, 60]}, {"tap": {"text": "More"}})"));
  ASSERT_FALSE(failure) << failure->description();
  EXPECT_EQ(screen->morePresses, 3);
  EXPECT_EQ(screen->cafePresses, 1);
  // The hidden button and the one below the screen share the identifier but are never chosen.
  EXPECT_EQ(screen->hiddenPresses, 0);
}

TEST_F(TourTest, AnAnswerReachesTheScreenWithinTheStepThatAskedAndTimeMovesOnlyByTheTour) {
  const double start = platform::RunLoop::main().clock().monotonic();
  const auto failure = runner.run(tour(R"({"tap": {"text": "Ask"}}, {"wait": 1.5}, {"snapshot": "answered"})"));
  ASSERT_FALSE(failure) << failure->description();
  auto label = screen->lblAnswer.lock();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text().value_or(""), "forty-two");
  // The tap's press and release are 0.1 s apart.
  EXPECT_NEAR(platform::RunLoop::main().clock().monotonic() - start, 1.6, 1e-6);
  ASSERT_EQ(runner.snapshots().size(), 1u);
  EXPECT_EQ(runner.snapshots()[0], folder / "out" / "answered.png");
  auto written = platform::Image::fromFile(runner.snapshots()[0]);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->pixelWidth(), 750);
  EXPECT_EQ(written->pixelHeight(), 1334);
}

TEST_F(TourTest, TurnsAndFixesReachTheDevice) {
  const auto failure = runner.run(tour(R"({"turn": {"heading": 90, "tilt": 10}},
                         {"fix": {"latitude": 51.50998, "longitude": -0.1337, "horizontalAccuracy": 20}})"));
  ASSERT_FALSE(failure) << failure->description();
  ASSERT_TRUE(device->heading());
  EXPECT_EQ(device->heading()->trueHeading, 90.0);
  ASSERT_TRUE(device->accelerometerData());
  ASSERT_TRUE(device->location());
  EXPECT_EQ(device->location()->coordinate().latitude, 51.50998);
  EXPECT_EQ(device->location()->horizontalAccuracy(), 20.0);
}

TEST_F(TourTest, AStepThatFindsNothingStopsTheTourAndIsNamed) {
  const auto failure =
      runner.run(tour(R"({"tap": {"text": "Cafe"}}, {"tap": {"identifier": "btnArview"}}, {"tap": {"text": "Cafe"}})"));
  // The tour stops at step 2, so the third tap never happens and Cafe is pressed once.
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->description(), "step 2 (tap on the identifier \"btnArview\"): no such view on the screen");
  EXPECT_EQ(screen->cafePresses, 1);
}

TEST(TourFile, EachFaultNamesItsStep) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Nesting 100000 brackets deep is refused before parsing it fully; waits of 1e7 and 1e300
  // seconds are both over an hour; snapshot names with a slash, "..", or a leading dot are
  // refused.
  const Case cases[] = {
      {"[", "the tour is not valid JSON (at byte 2)"},
      {R"({"steps": [{"fix": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
       "the tour is nested too deeply"},
      {R"({"walk": []})", "the tour is not an object with a list of \"steps\""},
      {R"({"steps": [{"wait": -1}]})", "step 1: \"wait\" is negative"},
      {R"({"steps": [{"wait": 1}, {"wait": "long"}]})", "step 2: \"wait\" is not a number"},
      {R"({"steps": [{"wait": 1e300}]})", "step 1: \"wait\" is longer than an hour"},
      {R"({"steps": [{"wait": 1e7}]})", "step 1: \"wait\" is longer than an hour"},
      {R"({"steps": [{"fix": [[[1]]]}]})", "step 1: \"fix\": a fix is not an object"},
      {R"({"steps": [{"tap": [1]}]})", "step 1: \"tap\" is neither [x, y] nor an object"},
      {R"({"steps": [{"tap": {"name": "x"}}]})", "step 1: \"tap\" needs [x, y], {\"identifier\": …} or {\"text\": …}"},
      {R"({"steps": [{"tap": {"text": ""}}]})", "step 1: \"text\" is not a text"},
      {R"({"steps": [{"wheel": {"at": [1, 2]}}]})", "step 1: \"wheel\" needs {\"at\": [x, y], \"notches\": n}"},
      {R"({"steps": [{"wheel": {"at": [1, 2], "notches": "x"}}]})", "step 1: \"notches\" is not a number"},
      {R"({"steps": [{"turn": {"heading": 360}}]})", "step 1: \"heading\" is not from 0 to 360"},
      {R"({"steps": [{"turn": {"roll": 3}}]})", "step 1: \"turn\" has an unknown entry \"roll\""},
      {R"({"steps": [{"fix": {"latitude": 91, "longitude": 0}}]})", "step 1: \"fix\": the coordinate is out of range"},
      {R"({"steps": [{"fix": {"latitude": 51}}]})", "step 1: \"fix\": \"longitude\" is missing"},
      {R"({"steps": [{"snapshot": "../escape"}]})", "step 1: \"snapshot\" must be a plain file name"},
      {R"({"steps": [{"snapshot": "a/b"}]})", "step 1: \"snapshot\" must be a plain file name"},
      {R"({"steps": [{"snapshot": ".hidden"}]})", "step 1: \"snapshot\" must be a plain file name"},
      {R"({"steps": [{"wait": 1, "tap": [1, 2]}]})", "step 1: a step is an object with one entry"},
      {R"({"steps": [{"swipe": [1, 2]}]})", "step 1: unknown step \"swipe\""},
  };
  for (const auto& c : cases) {
    const auto tour = Tour::parse(c.text);
    ASSERT_FALSE(tour.ok()) << c.text;
    EXPECT_EQ(tour.error().description(), c.message) << c.text;
  }
  const auto good =
      Tour::parse(R"({"steps": [{"wait": 0.5}, {"tap": [1, 2]}, {"wheel": {"at": [3, 4], "notches": -2}},
                                {"turn": {"tilt": -5}}, {"snapshot": "home-1.b"}]})");
  ASSERT_TRUE(good.ok()) << good.error().description();
  // describe turns a step back into text; steps[2] is the wheel step with -2 notches.
  EXPECT_EQ(good.value().steps.size(), 5u);
  EXPECT_EQ(Tour::describe(good.value().steps[2]), "wheel -2 at 3, 4");
}

TEST(TourFile, TheBundledTourReads) {
  const auto path = platform::ResourceBundle::main().pathForResource("default-tour", "json");
  ASSERT_TRUE(path);
  const auto tour = Tour::load(*path);
  ASSERT_TRUE(tour.ok()) << tour.error().description();
  EXPECT_GT(tour.value().steps.size(), 10u);
}

TEST(ViewSearchText, LabelsAndButtonsShowText) {
  auto label = platform::Object::make<platform::Label>(platform::Rect{0, 0, 10, 10});
  label->setText("Cafe");
  auto button = platform::Object::make<platform::Button>(platform::ButtonType::custom, platform::Rect{0, 0, 10, 10});
  button->setTitle("Go");
  EXPECT_EQ(platform::ViewSearch::shownText(*label), "Cafe");
  EXPECT_EQ(platform::ViewSearch::shownText(*button), "Go");
  // A plain view shows no text.
  EXPECT_EQ(platform::ViewSearch::shownText(platform::View{}), "");
  // A name from outside is isolated in its label; it is found by what shows.
  label->setText("\u2068Zo\u00eb's Caf\u00e9\u2069 \u2067x\u2069");
  // Isolate marks are dropped from the shown text, so a search by what shows still matches the
  // name.
  EXPECT_EQ(platform::ViewSearch::shownText(*label), "Zo\u00eb's Caf\u00e9 x");
}

}  // namespace
