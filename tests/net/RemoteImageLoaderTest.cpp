#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/net/HttpSession.h"
#include "platform/net/ImageViewRemoteImage.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/ImageView.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeLoop.h"

namespace {

using platform::Color;
using platform::Image;
using platform::ImageRef;
using platform::ImageView;
using platform::Object;
using platform::Url;
using testing_support::LoopbackHttpServer;

const Color kRed = Color::redColor();
const Color kBlue = Color::blueColor();

// The PNG file of a 4 x 4 picture in one colour.
std::string pngOf(const Color& color) {
  const auto path = testing_support::makeTestFolder("remote-image-png") / "picture.png";
  EXPECT_FALSE(platform::Snapshot::writePng(*Image::filled(4, 4, color), path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool shows(const ImageView& view, const Color& color) {
  const ImageRef& image = view.image();
  if (!image || image->pixelWidth() != 4) return false;
  const Color c = image->pixelAt(1, 1);
  return c.red == color.red && c.green == color.green && c.blue == color.blue;
}

class RemoteImageTest : public testing_support::RealTimeLoopTest {
 protected:
  // Lets every fetch end, then runs what they handed to the main loop.
  static void settle() {
    ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    platform::RunLoop::main().drain();
  }
  static Url url(const std::string& text) { return *Url::parse(text); }

  ImageRef placeholder = Image::filled(2, 2, Color::grayColor());
  std::shared_ptr<ImageView> view = Object::make<ImageView>();
  platform::ConsoleCapture console;
};

TEST_F(RemoteImageTest, ShowsThePlaceholderAtOnceAndThePictureOnceFetched) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});

  platform::loadRemoteImage(*view, url(server.origin() + "/photo?ref=a&key=secret"), placeholder);
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(runMainLoopUntil([&] { return view->image() != placeholder; }));
  EXPECT_TRUE(shows(*view, kRed));
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/photo?ref=a&key=secret"}));
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(RemoteImageTest, TheLatestCallWinsWhicheverAnswerComesFirst) {
  for (const bool earlierIsSlower : {true, false}) {
    SCOPED_TRACE(earlierIsSlower ? "earlier answer slower" : "earlier answer faster");
    LoopbackHttpServer server;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::string red = pngOf(kRed);
    const std::string blue = pngOf(kBlue);
    server.answerWith([&, released](const std::string& target) {
      const bool isEarlier = target == "/earlier";
      if (isEarlier == earlierIsSlower) released.wait();
      return LoopbackHttpServer::Reply{200, isEarlier ? red : blue, "image/png"};
    });

    platform::loadRemoteImage(*view, url(server.origin() + "/earlier"), placeholder);
    platform::loadRemoteImage(*view, url(server.origin() + "/later"), placeholder);
    if (earlierIsSlower) {
      ASSERT_TRUE(runMainLoopUntil([&] { return shows(*view, kBlue); }));
      release.set_value();
    } else {
      // Someone else asking for the earlier picture shares its fetch and sees it arrive.
      bool earlierArrived = false;
      platform::RemoteImageLoader::shared().load(url(server.origin() + "/earlier"),
                                                 [&](const ImageRef&) { earlierArrived = true; });
      ASSERT_TRUE(runMainLoopUntil([&] { return earlierArrived; }));
      EXPECT_EQ(view->image(), placeholder);
      release.set_value();
    }
    settle();
    EXPECT_TRUE(shows(*view, kBlue));
    EXPECT_EQ(server.targets().size(), 2u);
  }
}

TEST_F(RemoteImageTest, AnImageSetMeanwhileIsNotReplacedByTheFetchedPicture) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});
  const ImageRef chosen = Image::filled(3, 3, kBlue);

  platform::loadRemoteImage(*view, url(server.origin() + "/photo"), placeholder);
  view->setImage(chosen);
  settle();
  EXPECT_EQ(view->image(), chosen);
}

TEST_F(RemoteImageTest, FailuresKeepThePlaceholderAndReportNothing) {
  const auto folder = testing_support::makeTestFolder("remote-image-self-signed");
  std::filesystem::path certificate;
  std::filesystem::path key;
  ASSERT_TRUE(testing_support::writeSelfSignedCertificate(folder, certificate, key));
  LoopbackHttpServer secure(certificate, key);
  secure.answer({200, pngOf(kRed), "image/png"});
  LoopbackHttpServer plain;
  plain.answerWith([png = pngOf(kRed)](const std::string& target) {
    if (target == "/missing") return LoopbackHttpServer::Reply{404, png, "image/png"};
    return LoopbackHttpServer::Reply{200, "<html>not a picture</html>", "image/png"};
  });

  const std::vector<std::string> urls = {
      plain.origin() + "/text?key=secret",
      plain.origin() + "/missing",
      secure.origin() + "/photo?key=secret",
      "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/photo?key=secret",
  };
  for (const auto& text : urls) {
    SCOPED_TRACE(text);
    platform::loadRemoteImage(*view, url(text), placeholder);
    settle();
    EXPECT_EQ(view->image(), placeholder);
  }
  EXPECT_EQ(secure.targets().size(), 0u);  // refused before any request was sent
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(RemoteImageTest, ViewsAskingForOneUrlShareOneFetchAndLaterOnesTheCache) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});
  const Url photo = url(server.origin() + "/shared");
  auto other = Object::make<ImageView>();

  platform::loadRemoteImage(*view, photo, placeholder);
  platform::loadRemoteImage(*other, photo, placeholder);
  ASSERT_TRUE(runMainLoopUntil([&] { return shows(*view, kRed) && shows(*other, kRed); }));
  EXPECT_EQ(view->image(), other->image());
  EXPECT_EQ(server.targets().size(), 1u);

  auto third = Object::make<ImageView>();
  platform::loadRemoteImage(*third, photo, placeholder);
  EXPECT_EQ(third->image(), placeholder);  // even from the cache the picture comes later
  ASSERT_TRUE(runMainLoopUntil([&] { return shows(*third, kRed); }));
  EXPECT_EQ(server.targets().size(), 1u);
}

TEST_F(RemoteImageTest, TheCacheKeepsNoMoreThanItsBytes) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});
  // Room for one 4 x 4 picture of 4-byte pixels.
  platform::RemoteImageLoader::Configuration configuration;
  configuration.cacheBytes = 64;
  platform::RemoteImageLoader loader(configuration);
  auto fetch = [&](const std::string& path) {
    bool arrived = false;
    loader.load(url(server.origin() + path), [&](const ImageRef&) { arrived = true; });
    EXPECT_TRUE(runMainLoopUntil([&] { return arrived; }));
  };

  fetch("/a");
  fetch("/a");
  EXPECT_EQ(server.targets().size(), 1u);
  fetch("/b");
  EXPECT_EQ(loader.cachedBytes(), 64u);
  fetch("/a");  // pushed out by b
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/a", "/b", "/a"}));
}

}  // namespace
