/*
 * Tests releasedOnMainLoop. When the last copy of the wrapped pointer is dropped off the main
 * thread, the object is destroyed later on the main loop. When it is dropped on the main thread,
 * the object is destroyed at once, and other owners keep the object as usual.
 */
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/MainLoopRelease.h"
#include "tests/support/ManualTime.h"

namespace {

// Records the thread its destructor ran on.
struct Watched {
  explicit Watched(std::thread::id* where) : destroyedOn(where) {}
  ~Watched() { *destroyedOn = std::this_thread::get_id(); }
  std::thread::id* destroyedOn;
};

using MainLoopRelease = testing_support::ManualTimeTest;

TEST_F(MainLoopRelease, ALastCopyDroppedOnAnotherThreadIsDestroyedOnTheMainLoop) {
  std::thread::id destroyedOn;
  auto reference = platform::releasedOnMainLoop(std::make_shared<Watched>(&destroyedOn));
  auto copy = reference;
  reference.reset();
  std::thread([held = std::move(copy)]() mutable { held.reset(); }).join();
  // Dropping the last copy on the worker has not destroyed the object yet; drain runs the pending
  // release.
  EXPECT_EQ(destroyedOn, std::thread::id());
  loop().drain();
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

TEST_F(MainLoopRelease, ALastCopyDroppedOnTheMainThreadIsDestroyedAtOnce) {
  std::thread::id destroyedOn;
  auto reference = platform::releasedOnMainLoop(std::make_shared<Watched>(&destroyedOn));
  reference.reset();
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

TEST_F(MainLoopRelease, OtherOwnersKeepTheObjectAsUsual) {
  std::thread::id destroyedOn;
  auto owner = std::make_shared<Watched>(&destroyedOn);
  std::thread([held = platform::releasedOnMainLoop(owner)]() mutable { held.reset(); }).join();
  loop().drain();
  EXPECT_EQ(destroyedOn, std::thread::id());
  // The wrapper gave back only its own share: owner still holds the object alone, and nothing was
  // destroyed.
  EXPECT_EQ(owner.use_count(), 1);
}

}  // namespace
