#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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

  // Whether the named interface is up, running and not a loopback.
  using InterfaceCheck = std::function<bool(const std::string& name)>;

  // The rule behind the machine check, on the tables "route" (IPv4, a header
  // line, the interface first) and "ipv6_route" (the interface last) in
  // `folder`, laid out as the kernel writes them: reachable when a route goes
  // through an interface other than "lo" that `isUp`. Absent when neither
  // table can be read.
  static std::optional<bool> probeRoutingTables(const std::filesystem::path& folder, const InterfaceCheck& isUp);
};

}  // namespace platform
