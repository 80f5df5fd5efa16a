#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// The folder a test writes its files into, created when missing: the one the
// test runner names in PF_TEST_TMPDIR, otherwise "tmp" beside the test
// program in the build tree (where the runner would have put it), so a test
// started by hand writes nothing outside the build tree either.
std::filesystem::path testOutputFolder();

// The whole content of `file`, byte for byte; empty when it cannot be read.
std::string contentOf(const std::filesystem::path& file);

}  // namespace testing_support
