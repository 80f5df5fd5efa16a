#include "tests/support/ChildProcess.h"

#include <pthread.h>
#include <signal.h>

#include <string>

#include <gtest/gtest.h>

namespace {

using testing_support::ChildProcess;

// A test runner started as a background job has SIGINT ignored; the programs
// it starts must not inherit that, nor a blocked signal.
TEST(ChildProcessTest, StartsWithDefaultSignalsAndNoneBlocked) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &previous);
  sigset_t usr1;
  sigset_t before;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &before);
  ChildProcess child("cat", {"/proc/self/status"});
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGINT, &previous, nullptr);

  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.waitForExit(), 0);
  const std::string status = child.allOutput();
  // The signals from 1 to 31; the C library keeps the real-time ones above
  // for itself.
  const auto standardSignals = [&status](const std::string& field) {
    const auto at = status.find(field + ":\t");
    return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + field.size() + 2, 16), nullptr, 16) & 0x7fffffffull;
  };
  EXPECT_EQ(standardSignals("SigIgn"), 0u) << status;
  EXPECT_EQ(standardSignals("SigBlk"), 0u) << status;
}

TEST(ChildProcessTest, EveryWaitEndsAtItsLimit) {
  ChildProcess child("sleep", {"30"});
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.waitForExit(0.1), std::nullopt);
  EXPECT_EQ(child.readLine(0.1), "");
  // The child still holds its pipes open: reading them to the end gives up.
  EXPECT_EQ(child.allOutput(0.1), "");
  EXPECT_EQ(child.stop(SIGTERM), -1);
}

}  // namespace
