#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/ProgramFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using program_test::ProgramTest;
using testing_support::ChildProcess;

// A snapshot's name taken by a FIFO or a link (in a folder others can write
// to, by someone else) ends the run at once with one line and status 1; the
// FIFO is never opened and the link's target never written.
TEST_F(ProgramTest, ASnapshotNameThatIsNoRegularFileEndsTheRunWithOneLine) {
  const fs::path tour = folder / "tour.json";
  std::ofstream(tour) << R"({"steps": [{"snapshot": "home"}]})";
  const fs::path out = folder / "shots";
  fs::create_directories(out);
  const fs::path name = out / "home.png";
  const fs::path target = folder / "target.txt";
  std::ofstream(target) << "keep me";
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link");
    fs::remove(name);
    if (fifo) {
      ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    } else {
      fs::create_symlink(target, name);
    }
    // A sanitizer build's leak checker would add its own lines on the way out.
    auto variables = environment();
    variables.push_back("LSAN_OPTIONS=print_suppressions=0");
    ChildProcess run(program, {"--headless", "--tour", tour.string(), "--out", out.string()}, variables);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.waitForExit(60.0), 1);
    EXPECT_EQ(run.allErrors(), "placefinder: tour " + tour.string() + ": step 1 (snapshot \"home\"): the snapshot " +
                                   name.string() + " is not a regular file\n");
    EXPECT_EQ(fifo, fs::is_fifo(fs::symlink_status(name)));
    EXPECT_EQ(!fifo, fs::is_symlink(fs::symlink_status(name)));
  }
  std::ostringstream kept;
  kept << std::ifstream(target).rdbuf();
  EXPECT_EQ(kept.str(), "keep me");
}

}  // namespace
