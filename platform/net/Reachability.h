#pragma once

#include <functional>
#include <optional>

namespace platform {

// General internet reachability, answered at once from the machine's state:
// reachable when an interface other than loopback is up and carries a route.
class Reachability {
 public:
  // Absent when the answer cannot be had (no routing tables to read).
  using Probe = std::function<std::optional<bool>()>;

  // Whether the internet can be reached now, by the current probe.
  static std::optional<bool> internetReachable();

  // Replaces the machine check, for hosts that simulate a device off line and
  // for tests; an empty probe restores the machine check.
  static void setProbe(Probe probe);

  // The machine check: the kernel's IPv4 and IPv6 routing tables.
  static std::optional<bool> systemProbe();
};

}  // namespace platform
