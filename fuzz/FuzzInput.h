#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzzing {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size) {
  return {data, size};
}

// Stops the run as a crash: an invariant of the code under test was broken.
[[noreturn]] void broken(const char* what);

// A fresh folder for the target's files, made once per run.
const std::string& scratchFolder(const char* target);

}  // namespace fuzzing
