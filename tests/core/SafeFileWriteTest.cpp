#include "platform/core/SafeFileWrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/BoundedFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestOutput.h"

namespace {

namespace fs = std::filesystem;
using platform::FileErrorCode;
using platform::SafeFileWrite;
using platform::writeFileSafely;
using testing_support::contentOf;

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class SafeFileWriteTest : public ::testing::Test {
 protected:
  fs::path folder = testing_support::makeTestFolder("safe-write");
  fs::path name = folder / "picture.png";
  fs::path target = folder / "target.txt";

  void SetUp() override { std::ofstream(target) << "the target's own words"; }
};

TEST_F(SafeFileWriteTest, ANewFileOrAnOldOneIsReplacedWholeAndNothingElseStays) {
  ASSERT_EQ(writeFileSafely(name, "first"), std::nullopt);
  EXPECT_EQ(contentOf(name), "first");
  const std::string big(3u * 1024u * 1024u + 7u, 'x');
  ASSERT_EQ(writeFileSafely(name, big), std::nullopt);
  EXPECT_EQ(contentOf(name), big);
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"picture.png", "target.txt"}));
  // A name as long as the file system allows still leaves room for the new file beside it.
  const fs::path longest = folder / std::string(255, 'n');
  ASSERT_EQ(writeFileSafely(longest, "long"), std::nullopt);
  EXPECT_EQ(contentOf(longest), "long");
}

// Whatever holds the name, if not a regular file, is refused at once and
// left as it was: a FIFO is never opened (that would wait for a reader for
// ever), a link never written through.
TEST_F(SafeFileWriteTest, ANameHeldByAnythingButARegularFileIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); },
       [&] { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(name))); }},
      {"a link to a file", [&] { fs::create_symlink(target, name); },
       [&] {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name)));
         EXPECT_EQ(contentOf(target), "the target's own words");
       }},
      {"a link to nowhere", [&] { fs::create_symlink(folder / "nowhere", name); },
       [&] { EXPECT_FALSE(fs::exists(folder / "nowhere")); }},
      {"a folder", [&] { fs::create_directory(name); }, [&] { EXPECT_TRUE(fs::is_directory(name)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(name);
    c.plant();
    const auto refused = writeFileSafely(name, "new bytes");
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->code, static_cast<int>(FileErrorCode::notRegular));
    EXPECT_EQ(refused->description(), "is not a regular file");
    c.check();
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"picture.png", "target.txt"}));
  }
}

// Something that takes the name while the file is written is refused at
// the end, still untouched.
TEST_F(SafeFileWriteTest, ANameTakenWhileTheFileIsWrittenIsRefusedAtTheEnd) {
  auto file = SafeFileWrite::begin(name);
  ASSERT_TRUE(file.ok());
  ASSERT_EQ(file.value().append("new bytes"), std::nullopt);
  fs::create_symlink(target, name);
  const auto refused = file.value().commit();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->code, static_cast<int>(FileErrorCode::notRegular));
  EXPECT_EQ(contentOf(target), "the target's own words");
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"picture.png", "target.txt"}));
}

// A write that stops half way, by failing or by being abandoned, leaves the
// old file whole under the name and no part of the new one anywhere.
TEST_F(SafeFileWriteTest, AWriteThatStopsHalfWayLeavesTheOldFileAndNoPart) {
  ASSERT_EQ(writeFileSafely(name, "the old picture"), std::nullopt);
  {
    auto file = SafeFileWrite::begin(name);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(fs::exists(file.value().temporaryPath()));
    ASSERT_EQ(file.value().append("half of a new"), std::nullopt);
  }
  EXPECT_EQ(contentOf(name), "the old picture");
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"picture.png", "target.txt"}));

  std::optional<platform::Error> failed;
  {
    const testing_support::FileSizeLimit limit(1000);
    failed = writeFileSafely(name, std::string(5000, 'x'));
  }
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->code, static_cast<int>(FileErrorCode::cannotWrite));
  EXPECT_EQ(failed->description().rfind("cannot be written: ", 0), 0u) << failed->description();
  EXPECT_EQ(contentOf(name), "the old picture");
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"picture.png", "target.txt"}));
}

TEST_F(SafeFileWriteTest, AMissingFolderFailsWithoutMakingOne) {
  const auto missing = writeFileSafely(folder / "missing" / "picture.png", "bytes");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->code, static_cast<int>(FileErrorCode::cannotWrite));
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
