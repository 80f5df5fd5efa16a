/*
 * Checks the text doubleText gives for a table of values.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/DoubleText.h"

namespace {

TEST(DoubleText, MatchesTheStandardShortestForm) {
  // Integral values keep a trailing .0. Exponent form starts below 0.0001 and at 1e16, with a sign
  // and at least two exponent digits. 0.1 + 0.2 shows every digit needed to round-trip.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},
      {5.0, "5.0"},
      {-30.0, "-30.0"},
      {51.5, "51.5"},
      {-0.12, "-0.12"},
      {51.50998, "51.50998"},
      {-0.1337, "-0.1337"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-30.001, "-30.001"},
      {500.1, "500.1"},
      {123456789.0, "123456789.0"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {2.5e20, "2.5e+20"},
      {4.300000190734863, "4.300000190734863"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::doubleText(c.value), c.text) << c.text;
}

}  // namespace
