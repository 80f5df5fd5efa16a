#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/maps/HttpTileSource.h"
#include "platform/maps/TileCacheFolder.h"
#include "platform/maps/TileDiskCache.h"
#include "platform/maps/TileUrlTemplate.h"
#include "platform/net/HttpSession.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Mailbox.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/RealTimeLoop.h"
#include "tools/places-standin/PhotoPicture.h"
#include "tools/places-standin/PlacesStandin.h"
#include "tools/places-standin/TileRenderer.h"

namespace {

using platform::HttpTileSource;
using platform::TileKey;
using testing_support::LoopbackHttpServer;

constexpr TileKey kKey{15, 16371, 10895};  // holds the demo location

std::string tileTemplate(const std::string& origin) {
  return origin + "/tiles/{z}/{x}/{y}.png";
}

LoopbackHttpServer::Reply pngReply(std::string png, std::vector<std::pair<std::string, std::string>> headers) {
  LoopbackHttpServer::Reply reply{200, std::move(png), "image/png"};
  reply.headers = std::move(headers);
  return reply;
}

class HttpTileSourceTest : public testing_support::RealTimeLoopTest {
 protected:
  void TearDown() override {
    // Loads of dropped sources end on their own; none may outlive the test.
    EXPECT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
    RealTimeLoopTest::TearDown();
  }

  std::shared_ptr<HttpTileSource> makeSource(const std::string& urlTemplate) {
    HttpTileSource::Options options;
    options.clock = clock;
    auto source = HttpTileSource::make(urlTemplate, "Map data: stand-in", folder, options);
    EXPECT_TRUE(source.ok());
    return source.ok() ? source.value() : nullptr;
  }

  // Asks for `key` and waits until its load is over: the picture then held, or null.
  platform::ImageRef load(HttpTileSource& source, const TileKey& key = kKey) {
    if (auto image = source.tile(key)) return image;
    EXPECT_TRUE(runMainLoopUntil([&] { return !source.isLoading(key); }));
    return source.memoryCache().contains(key) ? source.tile(key) : nullptr;
  }

  void advanceClock(double seconds) { clock->setMonotonic(clock->monotonic() + seconds); }

  // Where a source of `urlTemplate` on `folder` keeps its tiles.
  std::filesystem::path cacheFolder(const std::string& urlTemplate) const {
    return platform::tileSourceFolder(folder, platform::TileUrlTemplate::parse(urlTemplate).value(), urlTemplate);
  }
  std::filesystem::path cacheFile(const std::string& urlTemplate, const TileKey& key = kKey) const {
    return platform::TileDiskCache(cacheFolder(urlTemplate)).pathFor(key);
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::filesystem::path folder = testing_support::makeTestFolder("tile-cache");
};

TEST_F(HttpTileSourceTest, AStandInTileIsFetchedOnceThenServedFromMemory) {
  standin::PlacesStandin server{standin::StandinOptions{}};
  ASSERT_TRUE(server.start().ok());
  const auto source = makeSource(tileTemplate(server.origin()));
  std::vector<TileKey> told;
  source->addListener([&](const TileKey& key) { told.push_back(key); });

  EXPECT_EQ(source->tile(kKey), nullptr);
  EXPECT_TRUE(source->isLoading(kKey));
  ASSERT_TRUE(runMainLoopUntil([&] { return !told.empty(); }));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], kKey);

  server.stop();
  const auto image = source->tile(kKey);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixelWidth(), 256);
  EXPECT_EQ(source->tile(kKey), image);
  EXPECT_FALSE(source->isLoading(kKey));
  EXPECT_EQ(source->attribution(), "Map data: stand-in");
}

TEST_F(HttpTileSourceTest, ANewSourceReadsAFreshTileFromDiskWithoutTheServer) {
  standin::PlacesStandin server{standin::StandinOptions{}};
  ASSERT_TRUE(server.start().ok());
  const std::string urlTemplate = tileTemplate(server.origin());
  ASSERT_NE(load(*makeSource(urlTemplate)), nullptr);
  server.stop();

  const auto second = makeSource(urlTemplate);
  int told = 0;
  second->addListener([&](const TileKey&) { ++told; });
  EXPECT_EQ(second->tile(kKey), nullptr);  // never blocks on the disk
  const auto image = load(*second);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(image->pixelAt(128, 128), load(*makeSource(urlTemplate))->pixelAt(128, 128));
}

TEST_F(HttpTileSourceTest, ADiskEntryIsFetchedAgainOnceStale) {
  const std::string png = standin::tilePng(0, 0, 0);
  const std::pair<std::string, std::string> date{"Date", "Mon, 14 Dec 2026 10:00:00 GMT"};
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;
    double later;  // seconds on the source's clock
    bool fetchedAgain;
  };
  const std::vector<Case> cases = {
      {"within max-age", {{"Cache-Control", "public, max-age=600"}}, 599, false},
      {"past max-age", {{"Cache-Control", "public, max-age=600"}}, 601, true},
      {"max-age over Expires",
       {{"Cache-Control", "max-age=600"}, date, {"Expires", "Fri, 01 Jan 2100 00:00:00 GMT"}},
       601,
       true},
      {"before Expires", {date, {"Expires", "Mon, 14 Dec 2026 10:05:00 GMT"}}, 299, false},
      {"past Expires", {date, {"Expires", "Mon, 14 Dec 2026 10:05:00 GMT"}}, 301, true},
      {"unreadable Expires", {{"Expires", "0"}}, 0, true},
      {"no-cache", {{"Cache-Control", "no-cache"}}, 0, true},
      {"no-store", {{"Cache-Control", "no-store"}}, 0, true},
      {"nothing said", {}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder = testing_support::makeTestFolder("tile-cache-stale");
    LoopbackHttpServer server;
    server.answer(pngReply(png, c.headers));
    const std::string urlTemplate = tileTemplate(server.origin());
    ASSERT_NE(load(*makeSource(urlTemplate)), nullptr);
    ASSERT_EQ(server.targets().size(), 1u);

    advanceClock(c.later);
    EXPECT_NE(load(*makeSource(urlTemplate)), nullptr);
    EXPECT_EQ(server.targets().size(), c.fetchedAgain ? 2u : 1u);
    EXPECT_EQ(server.targets().back(), "/tiles/15/16371/10895.png");
  }
}

TEST_F(HttpTileSourceTest, AStaleTileShowsAtOnceAndStaysWhenTheServerHasGone) {
  std::string urlTemplate;
  {
    LoopbackHttpServer server;
    server.answer(pngReply(standin::tilePng(0, 0, 0), {{"Cache-Control", "max-age=60"}}));
    urlTemplate = tileTemplate(server.origin());
    ASSERT_NE(load(*makeSource(urlTemplate)), nullptr);
  }

  advanceClock(120);
  const auto dead = makeSource(urlTemplate);
  // The server that is gone: the stale picture is better than none.
  const auto image = load(*dead);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(dead->tile(kKey), image);
  EXPECT_FALSE(dead->isLoading(kKey));
}

TEST_F(HttpTileSourceTest, AFailingServerGivesNullTilesRetriedOnlyAfterABackOff) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Reply reply;
    bool closed;
  };
  const std::vector<Case> cases = {
      {"connection refused", {}, true},
      {"server error", {500, "oops", "text/plain"}, false},
      {"not found", {404, "no such tile", "text/plain"}, false},
      {"not a picture", {200, "<html>tile</html>", "text/html"}, false},
      {"empty body", {200, "", "image/png"}, false},
      {"cut-off picture", {200, standin::tilePng(0, 0, 0).substr(0, 300), "image/png"}, false},
      {"picture too large for a tile", {200, standin::photoJpeg("huge", 1600), "image/jpeg"}, false},
      {"whole 8192² PNG", {200, testing_support::zeroPng(8192, 8192), "image/png"}, false},
      {"JPEG header claiming 60000²", {200, testing_support::jpegHeaderClaiming(60000, 60000), "image/jpeg"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder = testing_support::makeTestFolder("tile-cache-failing");
    LoopbackHttpServer server;
    server.answer(c.reply);
    const std::string origin =
        c.closed ? "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) : server.origin();
    const std::string urlTemplate = tileTemplate(origin);
    const auto source = makeSource(urlTemplate);
    int told = 0;
    source->addListener([&](const TileKey&) { ++told; });

    EXPECT_EQ(load(*source), nullptr);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(std::filesystem::exists(cacheFile(urlTemplate)));
    // Waits 5 s, then 10 s after the second failure.
    for (const double wait : {5.0, 10.0}) {
      advanceClock(wait - 0.5);
      EXPECT_EQ(source->tile(kKey), nullptr);
      EXPECT_FALSE(source->isLoading(kKey));
      advanceClock(0.5);
      EXPECT_EQ(source->tile(kKey), nullptr);
      EXPECT_TRUE(source->isLoading(kKey));
      EXPECT_EQ(load(*source), nullptr);
    }
    if (!c.closed) {
      EXPECT_EQ(server.targets().size(), 3u);
    }
  }
}

TEST_F(HttpTileSourceTest, ACorruptCacheFileIsFetchedAgain) {
  const std::string png = standin::tilePng(0, 0, 0);
  const std::vector<std::pair<const char*, std::string>> corruptions = {
      {"empty", ""},
      {"garbage", "\x89PNG garbage"},
      {"cut short", "placefinder-tile 1\nexpires 9e18\nlength 5000\n\x89PNG"},
      {"not a picture", "placefinder-tile 1\nexpires 9e18\nlength 5\nhello"},
      {"bad expiry", "placefinder-tile 1\nexpires soon\nlength 0\n"},
      {"too long", "placefinder-tile 1\nexpires 9e18\nlength 1\nab"},
  };
  LoopbackHttpServer server;
  server.answer(pngReply(png, {{"Cache-Control", "max-age=86400"}}));
  const std::string urlTemplate = tileTemplate(server.origin());
  std::size_t requests = 0;
  for (const auto& [name, contents] : corruptions) {
    SCOPED_TRACE(name);
    ASSERT_NE(load(*makeSource(urlTemplate)), nullptr);
    requests = server.targets().size();
    std::ofstream(cacheFile(urlTemplate), std::ios::binary | std::ios::trunc) << contents;

    EXPECT_NE(load(*makeSource(urlTemplate)), nullptr);
    EXPECT_EQ(server.targets().size(), requests + 1);
    const auto entry = platform::TileDiskCache(cacheFolder(urlTemplate)).read(kKey);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->body, png);
  }
}

// A stored body that does not decode (stored by an older decoder, or
// damaged since) is dropped at its first read, so no later session pays for
// decoding it again, and the server's tile takes its place.
TEST_F(HttpTileSourceTest, AStoredTileThatNoLongerDecodesIsDroppedAndFetchedAnew) {
  const std::string png = standin::tilePng(0, 0, 0);
  const std::vector<std::pair<const char*, std::string>> bodies = {
      {"not a picture", "<html>tile</html>"},
      {"cut-off picture", png.substr(0, 300)},
      {"picture too large for a tile", testing_support::zeroPng(8192, 8192)},
  };
  for (const auto& [name, body] : bodies) {
    SCOPED_TRACE(name);
    folder = testing_support::makeTestFolder("tile-cache-undecodable");
    LoopbackHttpServer server;
    server.answer(pngReply(png, {{"Cache-Control", "max-age=86400"}}));
    const std::string urlTemplate = tileTemplate(server.origin());
    const double fresh = clock->now() + 86400.0;
    ASSERT_TRUE(platform::TileDiskCache(cacheFolder(urlTemplate)).write(kKey, body, fresh));
    const std::string dead =
        "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/tiles/{z}/{x}/{y}.png";
    ASSERT_TRUE(platform::TileDiskCache(cacheFolder(dead)).write(kKey, body, fresh));

    // The server gone: nothing to show, and nothing left to decode again.
    EXPECT_EQ(load(*makeSource(dead)), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cacheFile(dead)));

    // The server there: its tile is fetched at once and stored in place of the bad one.
    EXPECT_NE(load(*makeSource(urlTemplate)), nullptr);
    EXPECT_EQ(server.targets().size(), 1u);
    const auto entry = platform::TileDiskCache(cacheFolder(urlTemplate)).read(kKey);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->body, png);
  }
}

// Each template has a cache folder of its own: after the template changes,
// the new server is asked at once, and the old server's tiles stay for it.
TEST_F(HttpTileSourceTest, AnotherTemplateNeverShowsTheTilesOfTheFormerOne) {
  auto solid = [](std::uint32_t rgb) {
    LoopbackHttpServer::Reply reply{200, testing_support::solidJpeg(256, 256, rgb), "image/jpeg"};
    reply.headers = {{"Cache-Control", "max-age=86400"}};
    return reply;
  };
  LoopbackHttpServer red;
  red.answer(solid(0xff0000));
  LoopbackHttpServer blue;
  blue.answer(solid(0x0000ff));
  struct Case {
    std::string urlTemplate;
    bool red;
  };
  const std::vector<Case> cases = {
      {tileTemplate(red.origin()), true},
      {tileTemplate(blue.origin()), false},
      {tileTemplate(blue.origin()) + "?style=night", false},  // the same server, other tiles
      {tileTemplate(red.origin()), true},                     // back again: still on disk, fresh
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urlTemplate);
    const auto image = load(*makeSource(c.urlTemplate));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelAt(128, 128).red > 0.5, c.red);
  }
  EXPECT_EQ(red.targets().size(), 1u);
  EXPECT_EQ(blue.targets().size(), 2u);
}

TEST_F(HttpTileSourceTest, NoMoreLoadsRunAtOnceThanItsSessions) {
  // The server holds every request until the gate opens.
  std::mutex mutex;
  std::condition_variable gateOpened;
  bool open = false;
  int running = 0;
  int mostRunning = 0;
  testing_support::Mailbox<std::string> arrived;
  const std::string png = standin::tilePng(0, 0, 0);
  LoopbackHttpServer server;
  server.answerWith([&](const std::string& target) {
    std::unique_lock lock(mutex);
    mostRunning = std::max(mostRunning, ++running);
    arrived.put(target);
    gateOpened.wait(lock, [&] { return open; });
    --running;
    return LoopbackHttpServer::Reply{200, png, "image/png"};
  });
  HttpTileSource::Options options;
  options.clock = clock;
  options.concurrentLoads = 2;
  const auto source = HttpTileSource::make(tileTemplate(server.origin()), "", folder, options).value();

  std::vector<TileKey> keys;
  for (int x = 0; x < 6; ++x) keys.push_back({3, x, 1});
  for (const auto& key : keys) EXPECT_EQ(source->tile(key), nullptr);
  // Not ASSERT: the gate must open whatever happens, or the server never stops.
  EXPECT_TRUE(arrived.take().has_value());
  EXPECT_TRUE(arrived.take().has_value());
  {
    std::lock_guard lock(mutex);
    open = true;
  }
  gateOpened.notify_all();
  ASSERT_TRUE(runMainLoopUntil([&] { return source->memoryCache().count() == keys.size(); }));
  EXPECT_EQ(mostRunning, 2);
  EXPECT_EQ(server.targets().size(), keys.size());
}

TEST_F(HttpTileSourceTest, KeysOutsideTheSchemeAreNeverLoaded) {
  LoopbackHttpServer server;
  const auto source = makeSource(tileTemplate(server.origin()));
  for (const TileKey key : {TileKey{-1, 0, 0}, TileKey{0, 1, 0}, TileKey{0, 0, 1}, TileKey{3, -1, 0}, TileKey{3, 0, 8},
                            TileKey{25, 0, 0}}) {
    EXPECT_EQ(source->tile(key), nullptr);
    EXPECT_FALSE(source->isLoading(key));
  }
  EXPECT_TRUE(server.targets().empty());
}

TEST_F(HttpTileSourceTest, ARemovedListenerIsNotTold) {
  standin::PlacesStandin server{standin::StandinOptions{}};
  ASSERT_TRUE(server.start().ok());
  const auto source = makeSource(tileTemplate(server.origin()));
  int kept = 0;
  int removed = 0;
  source->addListener([&](const TileKey&) { ++kept; });
  source->removeListener(source->addListener([&](const TileKey&) { ++removed; }));
  ASSERT_NE(load(*source), nullptr);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(removed, 0);
}

TEST_F(HttpTileSourceTest, ATemplateThatIsNoTileUrlIsRefusedWithoutQuotingIt) {
  const auto source = HttpTileSource::make("http://tiles.example.org/{z}/{x}/{y}.png?key=secret", "", folder);
  ASSERT_FALSE(source.ok());
  EXPECT_EQ(source.error().description().find("secret"), std::string::npos);
  EXPECT_EQ(source.error().description().find("example"), std::string::npos);
}

std::uintmax_t bytesUnder(const std::filesystem::path& folder) {
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

// The disk cache holds no more than its bound: the least recently used
// entries (read or written) go first, the ones just used stay.
TEST(TileDiskCacheBound, FilledPastItsBoundItKeepsTheMostRecentlyUsed) {
  const auto folder = testing_support::makeTestFolder("tile-cache-bound");
  const std::string body(10000, 't');
  constexpr std::size_t kBound = 100000;  // about nine entries
  const platform::TileDiskCache cache(folder, 1u << 20, kBound);
  for (int y = 0; y < 40; ++y) {
    ASSERT_TRUE(cache.write(TileKey{10, 1, y}, body, 1e12));
    // Tile 0 is read after every write, so it is always among the most recent.
    ASSERT_TRUE(cache.read(TileKey{10, 1, 0}));
    EXPECT_LE(cache.bytes(), kBound);
  }
  const std::uintmax_t onDisk = bytesUnder(folder);
  EXPECT_LE(onDisk, kBound);
  EXPECT_EQ(onDisk, cache.bytes());
  EXPECT_TRUE(cache.read(TileKey{10, 1, 0}));
  EXPECT_TRUE(cache.read(TileKey{10, 1, 39}));
  EXPECT_TRUE(cache.read(TileKey{10, 1, 38}));
  EXPECT_FALSE(cache.read(TileKey{10, 1, 1}));
  EXPECT_FALSE(cache.read(TileKey{10, 1, 20}));

  // A new cache on the same folder counts what is there before it writes.
  const platform::TileDiskCache again(folder, 1u << 20, kBound);
  EXPECT_EQ(again.bytes(), onDisk);
}

// Two programs on one folder (each with a count of its own) write in turn:
// together they stay within the bound.
TEST(TileDiskCacheBound, TwoProgramsWritingOneFolderTogetherStayWithinTheBound) {
  const auto folder = testing_support::makeTestFolder("tile-cache-shared");
  const std::string body(10000, 't');
  constexpr std::size_t kBound = 100000;
  const platform::TileDiskCache one(folder, 1u << 20, kBound);
  const platform::TileDiskCache other(folder, 1u << 20, kBound);
  for (int y = 0; y < 40; ++y) {
    ASSERT_TRUE(one.write(TileKey{10, 1, y}, body, 1e12));
    ASSERT_TRUE(other.write(TileKey{10, 2, y}, body, 1e12));
    ASSERT_LE(bytesUnder(folder), kBound) << "after " << y + 1 << " writes each";
  }
}

// A writer killed before its rename leaves its temporary file: counted while
// it may still be renamed, removed once it is minutes old.
TEST(TileDiskCacheBound, TemporaryFilesCountAndThoseOfDeadWritersAreRemoved) {
  const auto folder = testing_support::makeTestFolder("tile-cache-temporary");
  std::filesystem::create_directories(folder / "10" / "1");
  const auto abandoned = folder / "10" / "1" / ".3.tile.deadWriter00.part";
  const auto underWay = folder / "10" / "1" / ".4.tile.liveWriter00.part";
  for (const auto& path : {abandoned, underWay}) std::ofstream(path, std::ios::binary) << std::string(30000, 't');
  std::filesystem::last_write_time(abandoned,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10));

  constexpr std::size_t kBound = 100000;
  const platform::TileDiskCache cache(folder, 1u << 20, kBound);
  EXPECT_EQ(cache.bytes(), 30000u);
  EXPECT_FALSE(std::filesystem::exists(abandoned));
  EXPECT_TRUE(std::filesystem::exists(underWay));
  for (int y = 0; y < 20; ++y) {
    ASSERT_TRUE(cache.write(TileKey{10, 1, y}, std::string(10000, 't'), 1e12));
    ASSERT_LE(bytesUnder(folder), kBound);
  }
  EXPECT_EQ(bytesUnder(folder), cache.bytes());
}

// Each template keeps its tiles in a folder of its own under one cache
// folder, and the bound holds for all of it: the caches of two templates
// (each with a count of its own) and a tile of the older layout straight
// under the folder are counted and evicted together. Nothing but tiles and
// temporary files is counted or removed.
TEST(TileDiskCacheBound, TheCachesOfSeveralTemplatesAndOlderTilesShareOneBound) {
  const auto folder = testing_support::makeTestFolder("tile-cache-templates");
  const auto older = folder / "10" / "3" / "0.tile";
  const auto notATile = folder / "10" / "3" / "notes.txt";
  std::filesystem::create_directories(older.parent_path());
  std::ofstream(older, std::ios::binary) << std::string(30000, 'o');
  std::ofstream(notATile, std::ios::binary) << std::string(20000, 'n');
  for (const auto& path : {older, notATile}) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  }

  constexpr std::size_t kBound = 100000;
  const platform::TileDiskCache one(folder / "a.example-0123456789abcdef", 1u << 20, kBound, folder);
  const platform::TileDiskCache other(folder / "b.example-0123456789abcdef", 1u << 20, kBound, folder);
  EXPECT_EQ(one.bytes(), 30000u);
  for (int y = 0; y < 40; ++y) {
    ASSERT_TRUE(one.write(TileKey{10, 1, y}, std::string(10000, 't'), 1e12));
    ASSERT_TRUE(other.write(TileKey{10, 2, y}, std::string(10000, 't'), 1e12));
    ASSERT_LE(bytesUnder(folder) - 20000, kBound) << "after " << y + 1 << " writes each";
  }
  EXPECT_FALSE(std::filesystem::exists(older));
  EXPECT_TRUE(std::filesystem::exists(notATile));
  EXPECT_TRUE(one.read(TileKey{10, 1, 39}));
  EXPECT_TRUE(other.read(TileKey{10, 2, 39}));
  EXPECT_FALSE(one.read(TileKey{10, 1, 0}));
  EXPECT_FALSE(other.read(TileKey{10, 2, 0}));
}

// A source bounds the whole cache folder it is given, not only its
// template's folder there: tiles a former template left and tiles of the
// older layout go, least recently used first, to make room for its own.
TEST_F(HttpTileSourceTest, TheDiskBoundCoversTheTilesOfFormerTemplatesAndOlderLayouts) {
  standin::PlacesStandin server{standin::StandinOptions{}};
  ASSERT_TRUE(server.start().ok());
  const std::string urlTemplate = tileTemplate(server.origin());
  const auto older = folder / "10" / "3" / "0.tile";
  const auto former = cacheFile("https://tiles.example.org/{z}/{x}/{y}.png");
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& [path, age] : {std::pair{older, std::chrono::hours(48)}, std::pair{former, std::chrono::hours(24)}}) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(40000, 'o');
    std::filesystem::last_write_time(path, now - age);
  }

  HttpTileSource::Options options;
  options.clock = clock;
  options.diskBytes = 64 * 1024;
  const auto source = HttpTileSource::make(urlTemplate, "", folder, options);
  ASSERT_TRUE(source.ok());
  ASSERT_NE(load(*source.value()), nullptr);
  EXPECT_TRUE(std::filesystem::exists(cacheFile(urlTemplate)));
  EXPECT_FALSE(std::filesystem::exists(older));
  EXPECT_LE(bytesUnder(folder), options.diskBytes);
}

// A stale tile is asked for again with its validators; a 304 keeps the
// stored file (fresh again) and downloads nothing; a changed tile replaces it.
TEST_F(HttpTileSourceTest, AStaleTileAnswered304IsKeptAndNotDownloadedAgain) {
  const std::string png = standin::tilePng(0, 0, 0);
  const std::string etag = "\"v1\"";
  const std::string modified = "Wed, 21 Oct 2015 07:28:00 GMT";
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> validators;  // If-None-Match, If-Modified-Since per request
  LoopbackHttpServer server;
  server.answerWithHeaders([&](const std::string&, const LoopbackHttpServer::RequestHeaders& headers) {
    std::string match;
    std::string since;
    for (const auto& [name, value] : headers) {
      if (name == "if-none-match") match = value;
      if (name == "if-modified-since") since = value;
    }
    {
      std::lock_guard lock(mutex);
      validators.emplace_back(match, since);
    }
    if (match == etag) return LoopbackHttpServer::Reply{304, "", "image/png"};
    return pngReply(png, {{"ETag", etag}, {"Last-Modified", modified}, {"Cache-Control", "max-age=60"}});
  });

  const std::string urlTemplate = tileTemplate(server.origin());
  ASSERT_TRUE(load(*makeSource(urlTemplate)));
  const auto first = platform::TileDiskCache(cacheFolder(urlTemplate)).read(kKey);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->etag, etag);
  EXPECT_EQ(first->lastModified, modified);

  // Two minutes on, a new source finds the entry stale and asks again.
  advanceClock(120.0);
  const double before = clock->now();
  const auto source = makeSource(tileTemplate(server.origin()));
  ASSERT_TRUE(load(*source));
  ASSERT_TRUE(platform::HttpSession::waitUntilIdle(10.0));
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(validators.size(), 2u);
    EXPECT_EQ(validators[0], (std::pair<std::string, std::string>{"", ""}));
    EXPECT_EQ(validators[1], (std::pair<std::string, std::string>{etag, modified}));
  }
  const auto renewed = platform::TileDiskCache(cacheFolder(urlTemplate)).read(kKey);
  ASSERT_TRUE(renewed);
  EXPECT_EQ(renewed->body, png);
  EXPECT_EQ(renewed->etag, etag);
  EXPECT_GE(renewed->expires, before);  // fresh again from the 304

  // Fresh again: a third source reads it without asking the server.
  ASSERT_TRUE(load(*makeSource(tileTemplate(server.origin()))));
  std::lock_guard lock(mutex);
  EXPECT_EQ(validators.size(), 2u);
}

}  // namespace
