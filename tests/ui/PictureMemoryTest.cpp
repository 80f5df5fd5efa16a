// A decode whose memory runs out fails its picture; the program goes on.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/ui/Image.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/Sanitizers.h"

namespace {

using platform::Image;
using testing_support::bytesOf;

// The process's address space now, in bytes.
std::uint64_t addressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Decodes `picture` in a child whose address space may grow by only
// `headroom` bytes: its exit status is 0 for no picture, 1 for a picture,
// and anything else (an exception out of the decode, a signal) is the fault
// this test is about.
int decodeWithHeadroom(const std::string& picture, const platform::ImageDecodeOptions& options, std::uint64_t headroom) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{addressSpace() + headroom, addressSpace() + headroom};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    int status = 2;  // an exception got out of the decode
    try {
      status = Image::fromBytes(bytesOf(picture), options) ? 1 : 0;
    } catch (...) {
    }
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(PictureMemory, ADecodeThatRunsOutOfMemoryGivesNoPicture) {
  if (testing_support::kAnySanitizer) GTEST_SKIP() << "the sanitizers' own memory does not fit a small address space";
  platform::ImageDecodeOptions natural;
  platform::ImageDecodeOptions half;  // decoded whole, then resampled to 2048²
  half.fitWidth = 2048;
  half.fitHeight = 2048;
  const std::string png = testing_support::zeroPng(4096, 4096);  // 64 MiB of pixels
  const std::string jpeg = testing_support::solidJpeg(4096, 4096, 0x336699);
  const std::string turned = testing_support::withApp1(testing_support::solidJpeg(4096, 2048, 0x336699),
                                                       testing_support::exifWithOrientation(6));
  const std::string progressive = testing_support::encodeJpeg(
      4096, 4096, [](int, unsigned char* row) { std::fill(row, row + 4096 * 3, 0x80); }, true);
  constexpr std::uint64_t kMiB = 1u << 20;
  struct Case {
    const char* name;
    const std::string& picture;
    const platform::ImageDecodeOptions& options;
    std::uint64_t headroom;
  };
  const Case cases[] = {
      {"PNG pixels", png, natural, 16 * kMiB},
      {"JPEG pixels", jpeg, natural, 16 * kMiB},
      {"progressive JPEG coefficients", progressive, natural, 16 * kMiB},
      {"a picture turned upright", turned, natural, 40 * kMiB},
      {"a picture resampled to its view", png, half, 72 * kMiB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeWithHeadroom(c.picture, c.options, c.headroom), 0);
  }
  // With room enough, the same pictures decode.
  EXPECT_EQ(decodeWithHeadroom(turned, natural, 1024 * kMiB), 1);
  EXPECT_EQ(decodeWithHeadroom(png, half, 1024 * kMiB), 1);
}

}  // namespace
