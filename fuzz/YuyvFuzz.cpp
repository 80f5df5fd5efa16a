// YUYV camera frames of any claimed size -> pictures or errors.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "platform/capture/YuyvDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  // Width, height and the stride's padding, as signed 16-bit numbers, then the picture.
  const auto number = [data](int at) { return static_cast<std::int16_t>(data[at] | (data[at + 1] << 8)); };
  const int width = number(0);
  const int height = number(2);
  const auto stride = static_cast<std::size_t>(static_cast<std::int64_t>(width) * 2 + number(4));
  (void)platform::decodeYuyv(fuzzing::bytes(data + 6, size - 6), width, height, stride);
  return 0;
}
