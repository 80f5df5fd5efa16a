#include <gtest/gtest.h>

#include "platform/maps/TileMemoryCache.h"

namespace {

using platform::TileKey;
using platform::TileMemoryCache;

platform::ImageRef tileImage(int side = 16) {
  return platform::Image::filled(side, side, platform::Color{0.5, 0.5, 0.5, 1.0});
}

TEST(TileMemoryCache, EvictsTheLeastRecentlyUsedWhenTheBytesRunOut) {
  const std::size_t tileBytes = TileMemoryCache::bytesOf(*tileImage());
  TileMemoryCache cache(3 * tileBytes);
  const TileKey a{1, 0, 0}, b{1, 1, 0}, c{1, 0, 1}, d{1, 1, 1};
  cache.put(a, tileImage());
  cache.put(b, tileImage());
  cache.put(c, tileImage());
  EXPECT_NE(cache.get(a), nullptr);  // a is now the most recent; b the least
  cache.put(d, tileImage());

  EXPECT_TRUE(cache.contains(a));
  EXPECT_FALSE(cache.contains(b));
  EXPECT_TRUE(cache.contains(c));
  EXPECT_TRUE(cache.contains(d));
  EXPECT_EQ(cache.bytes(), 3 * tileBytes);

  // A picture four times the size pushes out all the others but fits alone.
  TileMemoryCache small(4 * tileBytes);
  small.put(a, tileImage());
  small.put(b, tileImage(32));
  EXPECT_FALSE(small.contains(a));
  EXPECT_TRUE(small.contains(b));
  EXPECT_EQ(small.bytes(), 4 * tileBytes);
}

TEST(TileMemoryCache, ReplacingAKeyCountsItsBytesOnceAndTooLargeIsNotKept) {
  const std::size_t tileBytes = TileMemoryCache::bytesOf(*tileImage());
  TileMemoryCache cache(2 * tileBytes);
  const TileKey a{2, 1, 1}, b{2, 2, 2};
  cache.put(a, tileImage());
  cache.put(a, tileImage());
  EXPECT_EQ(cache.count(), 1u);
  EXPECT_EQ(cache.bytes(), tileBytes);

  cache.put(b, tileImage(64));
  EXPECT_FALSE(cache.contains(b));
  EXPECT_TRUE(cache.contains(a));
  EXPECT_EQ(cache.get(b), nullptr);
}

}  // namespace
