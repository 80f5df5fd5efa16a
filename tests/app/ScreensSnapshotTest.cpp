#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/places/Place.h"
#include "app/screens/AppClasses.h"
#include "app/screens/InfoView.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/PanelColor.h"
#include "app/screens/PlaceLabel.h"
#include "app/screens/PlacePhoto.h"
#include "app/screens/VerticalTopAlignLabel.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/TextLayout.h"
#include "tests/app/Outlets.h"
#include "tests/support/ManualTime.h"

using testing_support::connected;

namespace {

using platform::Color;
using platform::Rect;

// Snapshots at scale 2 go to the test's output folder, for people to look at.
std::filesystem::path snapshotFolder() {
  const char* dir = std::getenv("PF_TEST_TMPDIR");
  auto folder = std::filesystem::path(dir ? dir : "/tmp") / "screens";
  std::filesystem::create_directories(folder);
  return folder;
}

// `panel` on a backdrop of `colour`, 12 points of margin around it.
std::shared_ptr<platform::View> onBackdrop(const std::shared_ptr<platform::View>& panel, Color colour) {
  auto backdrop =
      platform::View::make<platform::View>(Rect{0, 0, panel->frame().width() + 24, panel->frame().height() + 24});
  backdrop->setBackgroundColor(colour);
  panel->setFrame({{12, 12}, panel->frame().size});
  backdrop->addSubview(panel);
  return backdrop;
}

// The colour at point `at` of a scale-2 picture.
Color colourAt(const platform::Image& image, platform::Point at) {
  return image.pixelAt(static_cast<int>(at.x * 2), static_cast<int>(at.y * 2));
}

TEST(ScreensSnapshot, HomeScreenInItsNavigationController) {
  app::registerAppClasses();
  platform::HeadlessHost host;
  platform::Application::Configuration configuration;
  configuration.mainInterfaceFile = "Main";
  ASSERT_FALSE(host.launch(nullptr, configuration));
  auto picture = host.snapshot();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixelWidth(), 750);
  EXPECT_EQ(picture->pixelHeight(), 1334);
  EXPECT_FALSE(platform::Snapshot::writePng(*picture, snapshotFolder() / "home.png"));
  // The grid's grey between the cells, below the bar.
  Color grey = colourAt(*picture, {5, 50});
  EXPECT_NEAR(grey.red, 252 / 255.0, 0.01);

  // Turned to landscape: four to a row.
  ASSERT_TRUE(host.application().rotate(platform::InterfaceOrientation::landscapeLeft, false));
  host.advance(0.0);
  auto landscape = host.snapshot();
  ASSERT_TRUE(landscape);
  EXPECT_EQ(landscape->pixelWidth(), 1334);
  EXPECT_FALSE(platform::Snapshot::writePng(*landscape, snapshotFolder() / "home-landscape.png"));
}

class PanelSnapshot : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    app::registerAppClasses();
  }
};

TEST_F(PanelSnapshot, ARPlaceLabelOverACameraGrey) {
  auto place = std::make_shared<app::Place>();
  place->placeName = "Monmouth Coffee Company Covent Garden";
  place->rating = 4.4;
  place->setDistanceFromUser(1234);
  auto label = app::makePlaceLabel(place, nullptr);
  auto scene = onBackdrop(label, Color{0.55, 0.6, 0.58, 1.0});
  auto picture = platform::Snapshot::render(*scene, 2.0);
  ASSERT_TRUE(picture);
  EXPECT_FALSE(platform::Snapshot::writePng(*picture, snapshotFolder() / "annotation-view.png"));
  Color corner = colourAt(*picture, {12.2, 12.2});
  EXPECT_NEAR(corner.red, 0.55, 0.02) << "rounded corner shows the backdrop";
}

// The detail screen's panel, styled and filled as the screen fills it, on a
// backdrop of map beige, drawn at scale 2 into `file` of the snapshot folder;
// null when it cannot be loaded.
std::shared_ptr<app::InfoView> drawFilledPanel(const std::string& title, const std::string& address,
                                               const std::string& phone, const std::string& website, const char* file) {
  auto panel = platform::View::make<app::InfoView>()->loadView();
  if (!panel) {
    ADD_FAILURE() << "the panel's view file did not load";
    return nullptr;
  }
  panel->setBackgroundColor(app::panelColor());
  panel->layer()->setCornerRadius(app::kPanelCornerRadius);
  connected(panel->lblTitle)->setText(title);
  connected(panel->lblAddress)->setText("Address: " + address);
  connected(panel->lblPhoneNumber)->setText("Phone Num: " + phone);
  connected(panel->lblWebsite)->setText("Website: " + website);
  connected(panel->lblOpen)->setText("Open");
  EXPECT_EQ(connected(panel->lblWebsite)->lineBreakMode(), platform::LineBreakMode::charWrap)
      << "a web address wraps anywhere";
  app::showPlacePhoto(*connected(panel->imagePlace), "");
  auto scene = onBackdrop(panel, Color::fromBytes(232, 228, 218));
  auto picture = platform::Snapshot::render(*scene, 2.0);
  EXPECT_TRUE(picture);
  if (picture) {
    EXPECT_FALSE(platform::Snapshot::writePng(*picture, snapshotFolder() / file));
  }
  return panel;
}

// The rectangle `label` lays its text out in, and that layout: a plain label
// uses its bounds, a top-aligned one the part from the top it hands on.
Rect textRect(const platform::Label& label) {
  if (dynamic_cast<const app::VerticalTopAlignLabel*>(&label) == nullptr) return label.bounds();
  return app::topAlignedTextRect(label.bounds(), label.text(), label.font(), label.numberOfLines(),
                                 label.lineBreakMode());
}
platform::TextLayout shownLayout(const platform::Label& label) {
  return platform::TextLayout(label.text().value_or(""), label.font(),
                              platform::TextLayout::optionsWithin(textRect(label), label.textAlignment(),
                                                                  label.numberOfLines(), label.lineBreakMode()));
}

TEST_F(PanelSnapshot, InfoPanelFilledAsTheDetailScreenFillsIt) {
  drawFilledPanel("St Thomas' Hospital", "Westminster Bridge Road, London", "020 7188 7188",
                  "https://www.guysandstthomas.nhs.uk/", "info-view.png");
}

TEST_F(PanelSnapshot, InfoPanelWithTextsTooLongForIt) {
  const auto panel = drawFilledPanel(app::isolated("The Royal Amusement Park and Pleasure Gardens of Battersea"),
                                     app::isolated(std::string(30'000, 'w')),
                                     app::isolated("+44 20 7946 0003 \u260e ext. 1234 (ask for the fair)"),
                                     app::isolated("https://www.the-royal-amusement-park-and-pleasure-gardens.example/"
                                                   "visit?from=today&tickets=2"),
                                     "info-view-long-texts.png");
  ASSERT_TRUE(panel);
  for (const auto& outlet : {panel->lblTitle, panel->lblAddress, panel->lblPhoneNumber, panel->lblWebsite}) {
    const auto label = connected(outlet);
    SCOPED_TRACE(label->text().value_or("").substr(0, 40));
    const auto layout = shownLayout(*label);
    EXPECT_TRUE(layout.isCut());
    EXPECT_TRUE(layout.isEllipsized());
    EXPECT_LE(layout.lineCount(), label->numberOfLines());
    const Rect within = textRect(*label);
    EXPECT_LE(layout.size().width, within.width());
    EXPECT_LE(layout.size().height, within.height());
    // A wrapping label fits its frame; one of a single line wants its whole
    // line's width, but no more than its one line's height.
    const platform::Size fitting = label->sizeThatFits(label->bounds().size);
    if (label->numberOfLines() != 1) {
      EXPECT_LE(fitting.width, label->bounds().width());
    }
    EXPECT_LE(fitting.height, label->bounds().height());
  }
}

TEST_F(PanelSnapshot, InfoPanelWithBreaksTabsAndANulInItsTexts) {
  const auto panel =
      drawFilledPanel(app::isolated("St Thomas' Hospital"), app::isolated("Westminster Bridge Road,\nLondon\nSE1 7EH"),
                      app::isolated("020\t7946\n0008"), app::isolated(std::string("https://c.example/\0x", 20)),
                      "info-view-breaks-tabs-nul.png");
  ASSERT_TRUE(panel);
  // On its one line the phone number's tab and break show as spaces; nothing is lost.
  const auto phone = shownLayout(*connected(panel->lblPhoneNumber));
  EXPECT_EQ(phone.text(), "Phone Num: " + app::isolated("020 7946 0008"));
  EXPECT_EQ(phone.lineCount(), 1);
  EXPECT_FALSE(phone.isCut());
  // The NUL shows as U+FFFD and what follows it stays.
  const auto website = shownLayout(*connected(panel->lblWebsite));
  EXPECT_NE(website.text().find("https://c.example/\uFFFDx"), std::string_view::npos) << website.text();
  EXPECT_FALSE(website.isCut());
}

}  // namespace
