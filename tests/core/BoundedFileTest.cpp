#include "platform/core/BoundedFile.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using platform::FileErrorCode;
using platform::readBoundedFile;

// Files up to the bound are read whole, at and around the sizes where the
// buffer has to show the end of the file; one byte more is refused.
TEST(BoundedFileTest, AFileIsReadWholeUpToTheBoundAndRefusedBeyondIt) {
  const fs::path folder = testing_support::makeTestFolder("bounded-file");
  constexpr std::size_t kBound = 5000;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, kBound - 1, kBound}) {
    SCOPED_TRACE(size);
    std::string content(size, 'a');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 26);
    const fs::path file = folder / ("file-" + std::to_string(size));
    std::ofstream(file, std::ios::binary) << content;
    const auto read = readBoundedFile(file, kBound);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), content);
  }
  const fs::path large = folder / "large";
  std::ofstream(large, std::ios::binary) << std::string(kBound + 1, 'a');
  const auto refused = readBoundedFile(large, kBound);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, static_cast<int>(FileErrorCode::tooLarge));
  EXPECT_EQ(refused.error().description(), "is larger than 5000 bytes");
}

// A file that reports no size (as /proc files do) is read to its end all
// the same, and refused once it passes the bound.
TEST(BoundedFileTest, AFileThatReportsNoSizeIsReadToItsEndWithinTheBound) {
  const auto read = readBoundedFile("/proc/self/status");
  ASSERT_TRUE(read.ok());
  EXPECT_NE(read.value().find("Name:"), std::string::npos);
  EXPECT_GT(read.value().size(), 100u);
  const auto refused = readBoundedFile("/proc/self/status", 100);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, static_cast<int>(FileErrorCode::tooLarge));
}

}  // namespace
