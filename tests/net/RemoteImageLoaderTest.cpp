/*
 * Runs the remote image loader against a loopback HTTP server on the real main loop and checks
 * what image views show. Each test sets the server's replies, starts fetches with loadRemoteImage
 * or a RemoteImageLoader's load, then either runs the main loop until a condition holds or
 * settles. Settling waits for the HTTP session to go idle and then drains the main loop, so
 * delivered answers reach the views. Several tests hold replies on a shared future or a latch to
 * force the order in which answers arrive. A counting thread starter lets a test wait until fetch
 * threads have ended, and the fixture's console capture checks what each run prints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Console.h"
#include "platform/net/HttpSession.h"
#include "platform/net/ImageViewRemoteImage.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PictureBombs.h"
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
  // The picture goes through a file in a test folder and is read back in binary mode, so the PNG
  // bytes come back unchanged.
  const auto path = testing_support::makeTestFolder("remote-image-png") / "picture.png";
  // writePng's result is falsy when it succeeds; a failure marks the test failed, but the function
  // still returns whatever the file holds.
  EXPECT_FALSE(platform::Snapshot::writePng(*Image::filled(4, 4, color), path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Tells a fetched 4-pixel-wide picture from the 2 x 2 placeholder, then compares one inner pixel's
// red, green and blue, ignoring alpha.
bool shows(const ImageView& view, const Color& color) {
  const ImageRef& image = view.image();
  // A null image or any other width gives false, so the placeholder never counts as showing a
  // colour.
  if (!image || image->pixelWidth() != 4) return false;
  const Color c = image->pixelAt(1, 1);
  return c.red == color.red && c.green == color.green && c.blue == color.blue;
}

// Each test gets a fresh gray placeholder, a fresh view and a console capture.
class RemoteImageTest : public testing_support::RealTimeLoopTest {
 protected:
  // Lets every fetch end, then runs what they handed to the main loop.
  static void settle() {
    // Waits at most 10 seconds. An ASSERT inside a helper returns only from settle, so the calling
    // test keeps running after a failure here.
    ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    platform::RunLoop::main().drain();
  }
  // The parse result is dereferenced without a check, so this is only for well-formed test URLs.
  static Url url(const std::string& text) { return *Url::parse(text); }

  ImageRef placeholder = Image::filled(2, 2, Color::grayColor());
  std::shared_ptr<ImageView> view = Object::make<ImageView>();
  platform::ConsoleCapture console;
};

TEST_F(RemoteImageTest, ShowsThePlaceholderAtOnceAndThePictureOnceFetched) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});

  platform::loadRemoteImage(*view, url(server.origin() + "/photo?ref=a&key=secret"), placeholder);
  // Checked before the main loop runs: loadRemoteImage sets the placeholder at once.
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(runMainLoopUntil([&] { return view->image() != placeholder; }));
  EXPECT_TRUE(shows(*view, kRed));
  // The server saw the target exactly as given, query included.
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/photo?ref=a&key=secret"}));
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(RemoteImageTest, TheLatestCallWinsWhicheverAnswerComesFirst) {
  // In the first pass the earlier call's reply is held until the later one shows; in the second
  // pass the later reply is held while the earlier one arrives. A new server per pass gives a new
  // origin, so the first pass's cache plays no part.
  for (const bool earlierIsSlower : {true, false}) {
    SCOPED_TRACE(earlierIsSlower ? "earlier answer slower" : "earlier answer faster");
    LoopbackHttpServer server;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::string red = pngOf(kRed);
    const std::string blue = pngOf(kBlue);
    server.answerWith([&, released](const std::string& target) {
      const bool isEarlier = target == "/earlier";
      // The held reply blocks its server thread until release is set.
      if (isEarlier == earlierIsSlower) released.wait();
      return LoopbackHttpServer::Reply{200, isEarlier ? red : blue, "image/png"};
    });

    platform::loadRemoteImage(*view, url(server.origin() + "/earlier"), placeholder);
    platform::loadRemoteImage(*view, url(server.origin() + "/later"), placeholder);
    if (earlierIsSlower) {
      // Blue, from the later call, shows while the earlier reply is still held.
      ASSERT_TRUE(runMainLoopUntil([&] { return shows(*view, kBlue); }));
      release.set_value();
    } else {
      // Someone else asking for the earlier picture shares its fetch and sees it arrive.
      bool earlierArrived = false;
      platform::RemoteImageLoader::shared().load(url(server.origin() + "/earlier"),
                                                 [&](const ImageRef&) { earlierArrived = true; });
      ASSERT_TRUE(runMainLoopUntil([&] { return earlierArrived; }));
      // The earlier picture has arrived, but the view keeps the placeholder because a later call
      // replaced that request.
      EXPECT_EQ(view->image(), placeholder);
      release.set_value();
    }
    settle();
    EXPECT_TRUE(shows(*view, kBlue));
    // In the second pass, a count of 2 also shows that the extra load of /earlier joined the fetch
    // already running instead of sending another request.
    EXPECT_EQ(server.targets().size(), 2u);
  }
}

TEST_F(RemoteImageTest, AnImageSetMeanwhileIsNotReplacedByTheFetchedPicture) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});
  const ImageRef chosen = Image::filled(3, 3, kBlue);

  platform::loadRemoteImage(*view, url(server.origin() + "/photo"), placeholder);
  // This runs before the main loop has run, so no answer can have been applied yet.
  view->setImage(chosen);
  settle();
  // The red picture arrives after setImage and does not overwrite the chosen image.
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
    // The 404 carries a real PNG, so only the status can make it fail.
    if (target == "/missing") return LoopbackHttpServer::Reply{404, png, "image/png"};
    // Every other target gets a body that is not a picture, although it is labelled image/png.
    return LoopbackHttpServer::Reply{200, "<html>not a picture</html>", "image/png"};
  });

  // The failures are an undecodable body, a 404, a server whose self-signed certificate is
  // refused, and a port nothing listens on.
  const std::vector<std::string> urls = {
      plain.origin() + "/text?key=secret",
      plain.origin() + "/missing",
      secure.origin() + "/photo?key=secret",
      "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/photo?key=secret",
  };
  for (const auto& text : urls) {
    SCOPED_TRACE(text);
    platform::loadRemoteImage(*view, url(text), placeholder);
    // Settling after each load applies that failure before the next load starts.
    settle();
    EXPECT_EQ(view->image(), placeholder);
  }
  EXPECT_EQ(secure.targets().size(), 0u);  // refused before any request was sent
  // None of these failures writes to the console.
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(RemoteImageTest, ViewsAskingForOneUrlShareOneFetchAndLaterOnesTheCache) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});
  const Url photo = url(server.origin() + "/shared");
  auto other = Object::make<ImageView>();

  platform::loadRemoteImage(*view, photo, placeholder);
  // The second view asks while the first fetch is still running.
  platform::loadRemoteImage(*other, photo, placeholder);
  ASSERT_TRUE(runMainLoopUntil([&] { return shows(*view, kRed) && shows(*other, kRed); }));
  // Both views hold the same image object, not two decodes of it.
  EXPECT_EQ(view->image(), other->image());
  EXPECT_EQ(server.targets().size(), 1u);

  auto third = Object::make<ImageView>();
  platform::loadRemoteImage(*third, photo, placeholder);
  EXPECT_EQ(third->image(), placeholder);  // even from the cache the picture comes later
  ASSERT_TRUE(runMainLoopUntil([&] { return shows(*third, kRed); }));
  // Still one request: the third view was served from the cache.
  EXPECT_EQ(server.targets().size(), 1u);
}

TEST_F(RemoteImageTest, TheCacheKeepsNoMoreThanItsBytes) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});
  // Room for one 4 x 4 picture of 4-byte pixels.
  platform::RemoteImageLoader::Configuration configuration;
  // 4 x 4 pixels x 4 bytes = 64, exactly one picture.
  configuration.cacheBytes = 64;
  // A private loader, so its cache starts empty and other tests' fetches do not count.
  platform::RemoteImageLoader loader(configuration);
  // Each fetch waits for its picture before returning, so the loads run strictly one after
  // another.
  auto fetch = [&](const std::string& path) {
    bool arrived = false;
    loader.load(url(server.origin() + path), [&](const ImageRef&) { arrived = true; });
    EXPECT_TRUE(runMainLoopUntil([&] { return arrived; }));
  };

  fetch("/a");
  // The second /a is served from the cache, as the request count shows.
  fetch("/a");
  EXPECT_EQ(server.targets().size(), 1u);
  fetch("/b");
  // The cache holds exactly one picture's 64 bytes after /b, so /a must have been dropped.
  EXPECT_EQ(loader.cachedBytes(), 64u);
  fetch("/a");  // pushed out by b
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/a", "/b", "/a"}));
}

// Thirty labels whose 4096² photos arrive together, and photos whose header
// claims far more than anyone should decode: every real photo lands at the
// size its view covers, every bomb leaves the placeholder, nothing aborts.
TEST_F(RemoteImageTest, LargePhotosLandAtTheirViewSizeAndBombsKeepThePlaceholder) {
  const std::string photo = testing_support::solidJpeg(4096, 4096, 0x00C800);
  const std::string pngBomb = testing_support::zeroPng(8192, 8192);
  const std::string jpegBomb = testing_support::jpegHeaderClaiming(60000, 60000);
  LoopbackHttpServer server;
  server.answerWith([&](const std::string& target) {
    if (target.starts_with("/png-bomb")) return LoopbackHttpServer::Reply{200, pngBomb, "image/png"};
    if (target.starts_with("/jpeg-bomb")) return LoopbackHttpServer::Reply{200, jpegBomb, "image/jpeg"};
    return LoopbackHttpServer::Reply{200, photo, "image/jpeg"};
  });
  // At scale 2, a 60-point view covers 120 pixels.
  platform::Screen::main().setScale(2.0);
  // The shared loader keeps its cache across tests, so only the growth during this test is
  // measured.
  const std::size_t cachedBefore = platform::RemoteImageLoader::shared().cachedBytes();

  std::vector<std::shared_ptr<ImageView>> labels;
  std::vector<std::shared_ptr<ImageView>> bombed;
  for (int i = 0; i < 30; ++i) {
    auto label = Object::make<ImageView>(platform::Rect{0, 0, 60, 60});
    platform::loadRemoteImage(*label, url(server.origin() + "/photo/" + std::to_string(i)), placeholder);
    labels.push_back(label);
    for (const char* bomb : {"/png-bomb/", "/jpeg-bomb/"}) {
      auto target = Object::make<ImageView>(platform::Rect{0, 0, 60, 60});
      // i % 3 gives only three URLs per bomb kind, so many views ask for each of them.
      platform::loadRemoteImage(*target, url(server.origin() + bomb + std::to_string(i % 3)), placeholder);
      bombed.push_back(target);
    }
  }
  // The result is stored rather than asserted, so the screen scale is set back before any early
  // return.
  const bool landed = runMainLoopUntil([&] {
    return std::all_of(labels.begin(), labels.end(), [&](const auto& label) { return label->image() != placeholder; });
  });
  // Lets the bomb fetches finish before their views are checked.
  settle();
  platform::Screen::main().setScale(1.0);
  ASSERT_TRUE(landed);
  for (const auto& label : labels) {
    // 60 points x scale 2 = 120 pixels, not the photo's 4096.
    EXPECT_EQ(label->image()->pixelWidth(), 120);
    EXPECT_EQ(label->image()->pixelHeight(), 120);
  }
  for (const auto& target : bombed) EXPECT_EQ(target->image(), placeholder);
  // At most 30 photos x 120 x 120 pixels x 4 bytes = 1,728,000 bytes; the bombs add nothing.
  EXPECT_LE(platform::RemoteImageLoader::shared().cachedBytes() - cachedBefore, 30u * 120u * 120u * 4u);
  EXPECT_TRUE(console.lines().empty());
}

}  // namespace

namespace {

// A few fetches run at once however many pictures are asked for, the rest
// wait their turn, and a waiting fetch nobody wants any more is never sent.
TEST_F(RemoteImageTest, FetchesTakeTurnsAndCancelledWaitingOnesAreNeverSent) {
  LoopbackHttpServer server;
  std::mutex mutex;
  int inFlight = 0;
  int mostInFlight = 0;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const std::string png = pngOf(kRed);
  // Counts replies in progress and holds each one until release is set.
  server.answerWith([&, released](const std::string&) {
    {
      std::lock_guard lock(mutex);
      // Records the highest number of replies in progress at any moment.
      mostInFlight = std::max(mostInFlight, ++inFlight);
    }
    released.wait();
    std::lock_guard lock(mutex);
    --inFlight;
    return LoopbackHttpServer::Reply{200, png, "image/png"};
  });
  platform::RemoteImageLoader::Configuration configuration;
  // At most two fetches run at once; the other four wait.
  configuration.concurrentFetches = 2;
  platform::RemoteImageLoader loader(configuration);

  std::vector<std::string> arrived;
  std::vector<platform::RemoteImageLoader::RequestId> ids;
  for (const char* path : {"/1", "/2", "/3", "/4", "/5", "/6"}) {
    ids.push_back(
        loader.load(url(server.origin() + path), [&arrived, path](const ImageRef&) { arrived.push_back(path); }));
  }
  loader.cancel(ids[3]);  // "/4" waits and is wanted by nobody now
  loader.cancel(ids[0]);  // "/1" runs already; its picture is not handed over
  // With both replies held, only the first two requests reach the server.
  ASSERT_TRUE(runMainLoopUntil([&] { return server.targets().size() == 2; }));
  release.set_value();
  // /1 was cancelled and /4 never ran, so four pictures arrive.
  ASSERT_TRUE(runMainLoopUntil([&] { return arrived.size() == 4; }));
  settle();

  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"/2", "/3", "/5", "/6"}));
  auto targets = server.targets();
  std::sort(targets.begin(), targets.end());
  // /1 was still sent because it was already running; /4 was not.
  EXPECT_EQ(targets, (std::vector<std::string>{"/1", "/2", "/3", "/5", "/6"}));
  EXPECT_LE(mostInFlight, 2);
}

// Fetch threads that count themselves in `done` when they end: by then their
// answer waits on the main loop.
std::function<std::thread(std::function<void()>)> countingEndedThreads(std::shared_ptr<std::atomic<int>> done) {
  return [done](std::function<void()> body) {
    return std::thread([done, body = std::move(body)] {
      // The count goes up only after the body returns, so a positive count means a fetch thread
      // has ended.
      body();
      done->fetch_add(1);
      // Wakes anyone blocked in done->wait(0).
      done->notify_all();
    });
  };
}

// A turn whose answer is never handed over (a main loop reset drops the task)
// still passes on to the waiting fetch, and its URL can be asked for anew.
TEST_F(RemoteImageTest, ATurnWhoseHandOverIsDroppedStartsTheWaitingFetch) {
  LoopbackHttpServer server;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // /2, /3 and /4 count down as their replies are reached, so the reply for /1 returns only once
  // the other three are held.
  std::latch othersArrived(3);
  const std::string png = pngOf(kRed);
  server.answerWith([&, released](const std::string& target) {
    if (target == "/1") {
      othersArrived.wait();
    } else {
      // /5 is sent only after a turn frees up, so it must not count down.
      if (target != "/5") othersArrived.count_down();
      released.wait();
    }
    return LoopbackHttpServer::Reply{200, png, "image/png"};
  });
  platform::RemoteImageLoader::Configuration configuration;
  // Four turns, so /5 waits for one to end.
  configuration.concurrentFetches = 4;
  auto done = std::make_shared<std::atomic<int>>(0);
  // Counts ended fetch threads so the test knows when the answer for /1 is queued.
  configuration.http.threadStarter = countingEndedThreads(done);
  platform::RemoteImageLoader loader(configuration);
  std::vector<std::string> arrived;
  for (const char* path : {"/1", "/2", "/3", "/4", "/5"}) {
    loader.load(url(server.origin() + path), [&arrived, path](const ImageRef&) { arrived.push_back(path); });
  }
  // Returns once the /1 thread has ended and its answer waits on the main loop.
  done->wait(0);
  // /5 is still waiting for a turn.
  EXPECT_EQ(server.targets().size(), 4u);
  platform::RunLoop::main().reset(std::make_shared<platform::SystemClock>());  // drops the answer for "/1"

  // Stored rather than asserted so that release is set before any early return and the held server
  // threads end.
  const bool fifthSent = runMainLoopUntil([&] { return server.targets().size() == 5; });
  release.set_value();
  settle();
  EXPECT_TRUE(fifthSent);
  // /1 must be fetched anew; its earlier turn did not leave it marked as already being fetched.
  loader.load(url(server.origin() + "/1"), [&arrived](const ImageRef&) { arrived.push_back("/1 again"); });
  ASSERT_TRUE(runMainLoopUntil([&] { return arrived.size() == 5; }));
  settle();
  std::sort(arrived.begin(), arrived.end());
  // The dropped answer for /1 never reached its callback.
  EXPECT_EQ(arrived, (std::vector<std::string>{"/1 again", "/2", "/3", "/4", "/5"}));
}

// The same photo shown at several sizes (an AR label, the info window, the
// detail panel) is fetched once and decoded for each size; a size asked for
// only once the body has been decoded fetches it again.
TEST_F(RemoteImageTest, ViewsOfDifferentSizesShareOneFetchOfAUrl) {
  LoopbackHttpServer server;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // A 64 x 64 photo, larger than every size asked for, so each size is a downscale.
  const std::string photo = testing_support::solidJpeg(64, 64, 0x00C800);
  server.answerWith([&, released](const std::string&) {
    released.wait();
    return LoopbackHttpServer::Reply{200, photo, "image/jpeg"};
  });
  platform::RemoteImageLoader::Configuration configuration;
  auto done = std::make_shared<std::atomic<int>>(0);
  configuration.http.threadStarter = countingEndedThreads(done);
  platform::RemoteImageLoader loader(configuration);
  const Url photoUrl = url(server.origin() + "/photo");
  std::vector<int> widths;
  // Passes the wanted pixel size as the third argument to load.
  auto ask = [&](int side) {
    return loader.load(photoUrl, [&widths](const ImageRef& image) { widths.push_back(image->pixelWidth()); },
                       {side, side});
  };

  // One fetch serves sizes 16 and 32; the two calls for 32 share one decode.
  ask(16);
  ask(32);
  ask(32);
  loader.cancel(ask(8));  // nobody waits for this size: it is not decoded
  release.set_value();
  // Waits until the fetch thread has ended, so the 48 request comes after the body was decoded.
  done->wait(0);
  ask(48);  // comes after the body was decoded
  ASSERT_TRUE(runMainLoopUntil([&] { return widths.size() == 4; }));
  settle();
  std::sort(widths.begin(), widths.end());
  // Size 8 was cancelled and never delivered.
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 32, 48}));
  // One shared fetch plus one for the late 48 request.
  EXPECT_EQ(server.targets().size(), 2u);
  // One cached image per decoded size: (256 + 1024 + 2304) x 4 = 14,336 bytes.
  EXPECT_EQ(loader.cachedBytes(), (16u * 16u + 32u * 32u + 48u * 48u) * 4u);
}

// A body larger than any photo is refused, announced or while it arrives,
// so thirty of them cannot fill memory; the same picture without the bulk
// lands.
TEST_F(RemoteImageTest, PhotoBodiesLargerThanAPhotoLeaveThePlaceholder) {
  const std::string photo = pngOf(kRed);
  // The valid PNG followed by 17 MiB of zero bytes.
  const std::string bulky = photo + std::string(17u * 1024u * 1024u, '\0');
  LoopbackHttpServer server;
  server.answerWith([&](const std::string& target) {
    LoopbackHttpServer::Reply reply{200, target == "/plain" ? photo : bulky, "image/png"};
    // /bulky is sent without chunking and /chunked with it, covering a size that is known up front
    // and one that is only found while the body arrives.
    reply.chunked = target == "/chunked";
    return reply;
  });
  auto plain = Object::make<ImageView>();
  auto chunked = Object::make<ImageView>();
  platform::loadRemoteImage(*view, url(server.origin() + "/bulky"), placeholder);
  platform::loadRemoteImage(*chunked, url(server.origin() + "/chunked"), placeholder);
  platform::loadRemoteImage(*plain, url(server.origin() + "/plain"), placeholder);
  // Waits for the small picture, then settles so the two bulky fetches have ended as well.
  ASSERT_TRUE(runMainLoopUntil([&] { return shows(*plain, kRed); }));
  settle();
  EXPECT_EQ(view->image(), placeholder);
  EXPECT_EQ(chunked->image(), placeholder);
  EXPECT_TRUE(console.lines().empty());
}

// A fetch whose thread cannot be had is a failed picture; its turn goes to
// the next fetch.
TEST_F(RemoteImageTest, AFetchWithoutAThreadFailsAndPassesItsTurnOn) {
  LoopbackHttpServer server;
  server.answer({200, pngOf(kRed), "image/png"});
  platform::RemoteImageLoader::Configuration configuration;
  configuration.concurrentFetches = 1;
  // One refusal, so only the first thread start throws.
  auto refusals = std::make_shared<std::atomic<int>>(1);
  configuration.http.threadStarter = [refusals](std::function<void()> body) {
    // fetch_sub returns the previous value: 1 on the first call, which throws, and 0 on the
    // second, which starts a thread.
    if (refusals->fetch_sub(1) > 0) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(body));
  };
  platform::RemoteImageLoader loader(configuration);
  std::vector<std::string> arrived;
  for (const char* path : {"/unlucky", "/lucky"}) {
    loader.load(url(server.origin() + path), [&arrived, path](const ImageRef&) { arrived.push_back(path); });
  }
  ASSERT_TRUE(runMainLoopUntil([&] { return !arrived.empty(); }));
  settle();
  EXPECT_EQ(arrived, std::vector<std::string>{"/lucky"});
  // The server never saw /unlucky, since its fetch never got a thread.
  EXPECT_EQ(server.targets(), std::vector<std::string>{"/lucky"});
  // The refused thread gives exactly one console line, unlike the network failures above, which
  // print none.
  EXPECT_EQ(console.lines().size(), 1u);
}

}  // namespace
