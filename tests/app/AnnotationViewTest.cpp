#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/places/Place.h"
#include "app/screens/AnnotationView.h"
#include "app/screens/AppClasses.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/PanelColor.h"
#include "app/screens/PlaceLabel.h"
#include "platform/core/Console.h"
#include "platform/core/ResourceBundle.h"
#include "platform/net/HttpSession.h"
#include "platform/net/PercentEncoding.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Window.h"
#include "tests/app/Outlets.h"
#include "tests/app/TestSettings.h"
#include "tests/support/ManualTime.h"
#include "tests/support/RealTimeLoop.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PlacesStandin.h"

using testing_support::connected;

namespace {

using platform::Object;

// Stands in for the map screen: the label's delegate, which also keeps the
// last label it was given.
class LabelHost : public Object, public app::AnnotationViewDelegate {
 public:
  // Records each label that reports a touch, in order, so tests can check both the count and which
  // label it was.
  void didTouch(app::AnnotationView& label) override { touched.push_back(&label); }
  std::vector<app::AnnotationView*> touched;
  std::shared_ptr<app::AnnotationView> annotationView;
};

// A parent that records the touch ends that reach it.
class TouchCounter : public platform::View {
 public:
  using View::View;
  // Counts the touch ends that travel up the responder chain to this parent.
  void touchesEnded(const platform::TouchSet&, const platform::Event*) override { ++ends; }
  int ends = 0;
};

// Builds a place with a fixed name and a rating of 4.6. The distance is given in metres, and the
// photo URL defaults to empty.
std::shared_ptr<app::Place> makePlace(double metres, std::string imageUrl = "") {
  auto place = std::make_shared<app::Place>();
  place->placeName = "Monmouth Coffee Company";
  place->rating = 4.6;
  place->imageUrl = std::move(imageUrl);
  place->setDistanceFromUser(metres);
  return place;
}

class PlaceLabel : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    // Registration must come before any label is loaded from its view file.
    app::registerAppClasses();
  }
  // Made with Object::make so the label's delegate can refer to it weakly through a shared owner.
  std::shared_ptr<LabelHost> host = Object::make<LabelHost>();
};

TEST(DistanceText, KilometresWithTwoDecimals) {
  const std::pair<double, const char*> cases[] = {
      {1234, "1.23 km"}, {999, "1.00 km"}, {0, "0.00 km"}, {15000, "15.00 km"}, {2000, "2.00 km"}, {9000, "9.00 km"},
  };
  // A distance of 999 m is 0.999 km, which %.2f rounds to 1.00.
  for (const auto& [metres, text] : cases) EXPECT_EQ(app::distanceText(metres), text) << metres;
  // Whatever the double, the text is C's printf of it, uncut.
  for (double metres : {1e308, -1e308, 1e66, std::numeric_limits<double>::max(), -0.0, std::nan(""), -std::nan(""),
                        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()}) {
    // NaN, the infinities, signed zero and denormals take the same formatting path, so the label
    // text must equal whatever printf gives for each.
    std::vector<char> printed(512);
    std::snprintf(printed.data(), printed.size(), "%.2f km", metres / 1000.0);
    EXPECT_EQ(app::distanceText(metres), printed.data()) << metres;
  }
  EXPECT_EQ(app::distanceText(-0.0), "-0.00 km");
  const std::string huge = app::distanceText(1e308);  // 305 digits, ".00", " km"
  EXPECT_EQ(huge.size(), 311u);
  EXPECT_EQ(huge.substr(huge.size() - 6), ".00 km");
}

TEST_F(PlaceLabel, ShowsThePlaceOnTheRoundedPanel) {
  auto place = makePlace(1234);
  auto label = app::makePlaceLabel(place, host);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->annotation(), place);
  EXPECT_EQ(label->delegate.lock(), host);
  // Expects the exact colour set for a place, including its 0.9 alpha.
  EXPECT_EQ(label->backgroundColor(), (platform::Color{62 / 255.0, 92 / 255.0, 111 / 255.0, 0.9}));
  EXPECT_EQ(label->layer()->cornerRadius(), 4.0);
  // The title holds the name as app::isolated returns it, not the raw string.
  EXPECT_EQ(connected(label->lblTitle)->text(), app::isolated("Monmouth Coffee Company"));
  EXPECT_EQ(connected(label->lblDistance)->text(), "1.23 km");
  auto stars = connected(label->ratingView);
  // Mode 2 is the exact fraction, so 4.6 is kept rather than rounded to 4.5 or 5.
  EXPECT_EQ(stars->displayMode(), 2);
  EXPECT_DOUBLE_EQ(stars->rating(), 4.6);
  auto photo = connected(label->imagePlace);
  EXPECT_EQ(photo->layer()->cornerRadius(), 4.0);

  // A picture of the label with its photo, for people to look at.
  const char* dir = std::getenv("PF_TEST_TMPDIR");
  const auto folder = std::filesystem::path(dir ? dir : "/tmp") / "screens";
  std::filesystem::create_directories(folder);
  // The write is expected to report nothing. The image is only for people to inspect and is not
  // compared.
  EXPECT_FALSE(platform::Snapshot::writePng(*label, folder / "annotation-view-photo.png", 2.0));
}

TEST_F(PlaceLabel, APhotoTextThatMakesNoUrlShowsThePlaceholder) {
  auto placeholder = platform::Image::named("Placeholder");
  ASSERT_TRUE(placeholder);
  // Empty text, text without a scheme, a non-http scheme and a host containing a space are each
  // expected to show the placeholder at once.
  for (const char* imageUrl : {"", "not a url", "ftp://example.com/photo", "https://exa mple.com/"}) {
    auto label = app::makePlaceLabel(makePlace(10, imageUrl), host);
    auto shown = connected(label->imagePlace)->image();
    ASSERT_TRUE(shown) << imageUrl;
    EXPECT_EQ(shown->pixelWidth(), placeholder->pixelWidth()) << imageUrl;
    // Matching width and one pixel serves as a cheap check that the shown image is the named
    // placeholder.
    EXPECT_EQ(shown->pixelAt(80, 80), placeholder->pixelAt(80, 80)) << imageUrl;
  }
}

TEST_F(PlaceLabel, TheDistanceIsWrittenOnceWhenTheLabelIsBuilt) {
  auto place = makePlace(2000);
  auto label = app::makePlaceLabel(place, host);
  // The change after building does not reach the existing label, even through bindUi; only a new
  // label reads 1500 m, as 1.50 km.
  place->setDistanceFromUser(1500);
  label->bindUi();
  EXPECT_EQ(connected(label->lblDistance)->text(), "2.00 km");
  EXPECT_EQ(connected(app::makePlaceLabel(place, host)->lblDistance)->text(), "1.50 km")
      << "a new label, a new distance";
}

TEST_F(PlaceLabel, AnAnnotationThatIsNoPlaceKeepsTheTextsOfTheViewFile) {
  // A bare ar::ARAnnotation is not a place, so the label keeps it but leaves the title and
  // distance unset and uses the default panel colour.
  auto annotation = std::make_shared<ar::ARAnnotation>();
  auto label = app::makePlaceLabel(annotation, host);
  EXPECT_EQ(label->annotation(), annotation);
  EXPECT_EQ(label->backgroundColor(), app::panelColor());
  EXPECT_FALSE(connected(label->lblTitle)->text());
  EXPECT_FALSE(connected(label->lblDistance)->text());
}

TEST_F(PlaceLabel, LoadViewGivesAnotherLabelFromTheViewFile) {
  auto owner = platform::View::make<app::AnnotationView>();
  // loadView is expected to return a separate label built from the view file. Its outlets are
  // connected, while the owner's stay empty and the new label has no delegate.
  auto label = owner->loadView();
  ASSERT_TRUE(label);
  EXPECT_NE(label, owner);
  EXPECT_TRUE(label->lblTitle.lock() && label->lblDistance.lock() && label->imagePlace.lock() &&
              label->ratingView.lock());
  EXPECT_FALSE(owner->lblTitle.lock());
  EXPECT_FALSE(label->delegate.lock());
}

TEST_F(PlaceLabel, WithoutItsViewFileTheLabelIsABarePanelAndTheFaultIsLogged) {
  auto& bundle = platform::ResourceBundle::main();
  const auto saved = bundle.root();
  const auto empty = std::filesystem::temp_directory_path() / "placefinder-no-resources";
  std::filesystem::create_directories(empty);
  // The empty folder makes the view file unreachable. The root is put back right after building,
  // so later tests see the real resources.
  bundle.setRoot(empty);
  platform::ConsoleCapture console;
  auto label = app::makePlaceLabel(makePlace(500), host);
  bundle.setRoot(saved);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->backgroundColor(), app::panelColor());
  EXPECT_FALSE(label->lblTitle.lock());
  // Exactly one console line, naming AnnotationView, is expected for the missing file.
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("AnnotationView"), std::string::npos);
}

TEST_F(PlaceLabel, ATouchEndTellsTheDelegateOnceAndGoesNoFurther) {
  auto window = Object::make<platform::Window>(platform::Rect{0, 0, 375, 667});
  auto parent = platform::View::make<TouchCounter>(platform::Rect{0, 0, 375, 667});
  window->addSubview(parent);
  auto label = app::makePlaceLabel(makePlace(300), host);
  // The parent sits at the window origin, so the label spans x 50–280 and y 100–170 in window
  // coordinates. The three points below lie on the title, the photo and the stars.
  label->setFrame({50, 100, 230, 70});
  parent->addSubview(label);

  // On the title, the photo and the stars alike.
  for (platform::Point at : {platform::Point{150, 115}, platform::Point{60, 110}, platform::Point{240, 155}}) {
    host->touched.clear();
    window->sendTouch(platform::TouchPhase::began, at, 0.0);
    window->sendTouch(platform::TouchPhase::ended, at, 0.1);
    ASSERT_EQ(host->touched.size(), 1u);
    EXPECT_EQ(host->touched[0], label.get());
  }
  // The label keeps every touch end for itself, so the parent's counter stays at 0 across all
  // three taps.
  EXPECT_EQ(parent->ends, 0);

  // Without a delegate nothing happens, and the end still stays with the label.
  label->delegate.reset();
  // With the weak delegate reset, the tap reports to no one, but the label still swallows the end.
  window->sendTouch(platform::TouchPhase::began, {150, 115}, 1.0);
  window->sendTouch(platform::TouchPhase::ended, {150, 115}, 1.1);
  EXPECT_EQ(parent->ends, 0);
}

TEST_F(PlaceLabel, TheDelegateIsHeldWithoutOwnershipSoAScreenAndItsLastLabelDoNotKeepEachOtherAlive) {
  auto screen = Object::make<LabelHost>();
  std::weak_ptr<LabelHost> watch = screen;
  // The screen holds the label strongly while the label holds the screen weakly, so dropping the
  // last outside reference frees both.
  screen->annotationView = app::makePlaceLabel(makePlace(100), screen);
  std::weak_ptr<app::AnnotationView> label = screen->annotationView;
  screen.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(label.expired());
}

class PlaceLabelPhoto : public testing_support::RealTimeLoopTest {
 protected:
  void SetUp() override {
    RealTimeLoopTest::SetUp();
    app::registerAppClasses();
    standin::StandinOptions options;
    options.apiKey = testing_support::kTestKey;
    service = std::make_unique<standin::PlacesStandin>(options);
    ASSERT_TRUE(service->start().ok());
  }
  void TearDown() override {
    // Waits for outstanding HTTP work to finish before the service is destroyed.
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    service.reset();
    RealTimeLoopTest::TearDown();
  }
  std::unique_ptr<standin::PlacesStandin> service;
};

TEST_F(PlaceLabelPhoto, ThePhotoReplacesThePlaceholderWhenItArrives) {
  const auto& fixture = standin::fixturePlaces().front();
  ASSERT_FALSE(fixture.photos.empty());
  const std::string url = service->origin() + "/maps/api/place/photo?maxwidth=400&photoreference=" +
                          platform::percentEncodedQueryValue(fixture.photos.front().reference) +
                          "&sensor=false&key=" + testing_support::kTestKey;
  auto host = Object::make<LabelHost>();
  auto label = app::makePlaceLabel(makePlace(700, url), host);
  auto photo = connected(label->imagePlace);
  const auto placeholder = photo->image();
  ASSERT_TRUE(placeholder) << "the placeholder at once";
  // The placeholder is 160 pixels wide, which is how the downloaded photo is told apart from it
  // below.
  EXPECT_EQ(placeholder->pixelWidth(), 160);
  // Runs the real main loop until the image view holds a different image object, meaning the
  // download arrived and was set.
  ASSERT_TRUE(runMainLoopUntil([&] { return photo->image() != placeholder; }));
  ASSERT_TRUE(photo->image());
  EXPECT_NE(photo->image()->pixelWidth(), 160);
  EXPECT_EQ(photo->layer()->cornerRadius(), 4.0);

  // A picture of the label with its photo, for people to look at.
  const char* dir = std::getenv("PF_TEST_TMPDIR");
  const auto folder = std::filesystem::path(dir ? dir : "/tmp") / "screens";
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(platform::Snapshot::writePng(*label, folder / "annotation-view-photo.png", 2.0));
}

}  // namespace
