// Device scenario and camera scenario text -> scripts or their errors.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzInput.h"
#include "platform/capture/CameraScenario.h"
#include "platform/sensors/DeviceScript.h"

// The same text goes to both parsers; the camera parse only joins a "picture" path onto the
// scratch folder and never reads the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = fuzzing::scratchFolder("scenario");
  const auto text = fuzzing::text(data, size);
  (void)platform::DeviceScript::parse(text);
  (void)platform::CameraScenario::parse(text, folder, platform::CameraScenario::Kind::synthetic);
  return 0;
}
