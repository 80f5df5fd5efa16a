/*
 * Tests the console: lines written from many threads at once, ConsoleCapture collecting them, and
 * nested captures where only the innermost records. It also checks how Error builds its
 * description.
 */
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/core/Error.h"

namespace {

TEST(Console, LinesFromManyThreadsArriveWholeAndInEachThreadsOrder) {
  platform::ConsoleCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i)
        platform::Console::line("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1600u);
  // next holds each thread's expected line index. Lines of different threads may interleave, but
  // each thread's lines must come in order from 0 to 199, none lost or split.
  std::vector<int> next(8, 0);
  for (const auto& line : lines) {
    int t = -1;
    int i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
    EXPECT_EQ(i, next[static_cast<std::size_t>(t)]++);
  }
}

TEST(Console, NestedCaptureRecordsInTheInnermostOnly) {
  platform::ConsoleCapture outer;
  {
    platform::ConsoleCapture inner;
    // The outer capture must not see this line, and once the inner capture ends, lines go to the
    // outer one again.
    platform::Console::line("inner");
    EXPECT_EQ(inner.lines(), std::vector<std::string>{"inner"});
  }
  platform::Console::line("outer");
  EXPECT_EQ(outer.lines(), std::vector<std::string>{"outer"});
}

TEST(Error, DescriptionComesFromUserInfoOrNamesDomainAndCode) {
  platform::Error described{"Veltarama", 10000, {{"description", "No back camera"}}};
  EXPECT_EQ(described.description(), "No back camera");
  platform::Error bare{"Veltarama", 10002, {}};
  EXPECT_EQ(bare.description(), "The operation couldn't be completed. (Veltarama error 10002.)");
}

}  // namespace
