// Encoded polyline text -> coordinates, and back.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "platform/geo/Polyline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = platform::polyline::decode(fuzzing::text(data, size));
  if (!decoded.ok()) return 0;
  // What decodes encodes back to text that decodes to the same points.
  const auto again = platform::polyline::decode(platform::polyline::encode(decoded.value()));
  if (!again.ok() || again.value().size() != decoded.value().size()) fuzzing::broken("encoded points do not decode");
  for (std::size_t i = 0; i < decoded.value().size(); ++i) {
    if (std::abs(again.value()[i].latitude - decoded.value()[i].latitude) > 1e-5 ||
        std::abs(again.value()[i].longitude - decoded.value()[i].longitude) > 1e-5) {
      fuzzing::broken("a point moved on the way back");
    }
  }
  return 0;
}
