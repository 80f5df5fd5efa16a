// Settings file bytes -> settings or the file's error.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/places/Settings.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The path is fixed for the process; each input overwrites the file before Settings::load reads
  // it.
  static const std::filesystem::path file = std::filesystem::path(fuzzing::scratchFolder("settings")) / "settings.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto settings = app::Settings::load(file);
  // Accepted settings must hold a well-formed key, and a refused file must name its full path in
  // the error description.
  if (settings.ok()) {
    if (!app::Settings::isWellFormedKey(settings.value().placesAPIKey)) fuzzing::broken("a malformed key accepted");
  } else if (settings.error().description().find(file.string()) == std::string::npos) {
    fuzzing::broken("an error that does not name the file");
  }
  return 0;
}
