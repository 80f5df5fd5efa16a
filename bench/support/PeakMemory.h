#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench_support {

// The peak resident memory of this process (the kernel's VmHWM) starts again
// from what is resident now, so that a benchmark's figure leaves out the peak
// of the benchmarks before it and of its own setup. What the heap holds free
// goes back to the system first, so only memory in use is counted from the
// start. False when the kernel does not allow it.
inline bool resetPeakMemory() {
  ::malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The peak resident memory since the last reset (or since the process
// started), in MiB; -1 when it cannot be read.
inline double peakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      double kiB = -1;
      status >> kiB;
      return kiB < 0 ? -1.0 : kiB / 1024.0;
    }
    std::getline(status, field);
  }
  return -1.0;
}

}  // namespace bench_support
