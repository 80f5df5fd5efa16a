// PNG and JPEG bytes -> images; the first byte picks the reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "platform/capture/JpegDecoder.h"
#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto picture = fuzzing::bytes(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    (void)platform::Image::fromBytes(picture);
  } else {
    (void)platform::decodeJpeg(picture);
  }
  return 0;
}
