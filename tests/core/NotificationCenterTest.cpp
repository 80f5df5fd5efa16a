/*
 * Tests NotificationCenter. Observers, identified by an address and registered per name, are
 * called synchronously on post in registration order, with the object and user info passed.
 * removeObserver drops an observer from every name, even during a delivery in progress, and
 * delivery happens on the posting thread.
 */
#include <any>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/geo/Location.h"

namespace {

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversSynchronouslyToEveryObserverOfTheNameWithUserInfo) {
  NotificationCenter center;
  int a = 0;
  int b = 0;
  std::vector<std::string> seen;
  const auto where = platform::Location::make({51.5, -0.12}, 0, 5, 5, 0);
  // The integers' addresses serve only as observer identities; their values are never read.
  center.addObserver(&a, "kNotificationLocationSet", [&](const Notification& n) {
    seen.push_back("a");
    auto location = std::any_cast<platform::LocationRef>(n.userInfo.at("location"));
    EXPECT_EQ(location, where);
    EXPECT_EQ(n.object, nullptr);
  });
  center.addObserver(&b, "kNotificationLocationSet", [&](const Notification&) { seen.push_back("b"); });
  // Observer b's handler for another name must not run on this post.
  center.addObserver(&b, "other", [&](const Notification&) { seen.push_back("other"); });

  center.post("kNotificationLocationSet", nullptr, {{"location", where}});
  // The order a then b follows the order of the addObserver calls.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(NotificationCenter, RemovedObserverHearsNothingOnAnyName) {
  NotificationCenter center;
  int observer = 0;
  int calls = 0;
  center.addObserver(&observer, "one", [&](const Notification&) { ++calls; });
  center.addObserver(&observer, "two", [&](const Notification&) { ++calls; });
  center.removeObserver(&observer);
  center.post("one");
  center.post("two");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(center.observerCount("one"), 0u);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled) {
  NotificationCenter center;
  int first = 0;
  int second = 0;
  int secondCalls = 0;
  // first runs before second, so removing second from inside first's handler must keep this post
  // from calling it.
  center.addObserver(&first, "n", [&](const Notification&) { center.removeObserver(&second); });
  center.addObserver(&second, "n", [&](const Notification&) { ++secondCalls; });
  center.post("n");
  EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, DeliversOnThePostingThread) {
  NotificationCenter center;
  int observer = 0;
  std::thread::id deliveredOn;
  center.addObserver(&observer, "n", [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread t([&] {
    poster = std::this_thread::get_id();
    center.post("n");
  });
  t.join();
  // There is no hop to another thread: the handler runs on the poster's own thread.
  EXPECT_EQ(deliveredOn, poster);
}

}  // namespace
