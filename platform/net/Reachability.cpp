/*
 * Answers whether the internet is reachable, either by calling a probe installed with setProbe or
 * by reading the kernel's routing tables under /proc/net. For each routed interface it asks,
 * through an ioctl on a short-lived UDP socket, whether that interface is up. The installed probe
 * is shared state behind a mutex: it is copied under the lock and run outside it, so a slow probe
 * does not block setProbe.
 */
#include "platform/net/Reachability.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

namespace platform {

namespace {

std::mutex probeMutex;
Reachability::Probe currentProbe;  // guarded by probeMutex; empty: the machine check

// Names of the interfaces that routes in `table` go through; the interface is
// the first field of /proc/net/route lines and the last of ipv6_route lines.
bool readRouteInterfaces(const std::filesystem::path& table, bool interfaceFirst, std::set<std::string>& names) {
  std::ifstream in(table);
  if (!in) return false;
  std::string line;
  bool header = interfaceFirst;  // the IPv4 table starts with a header line
  while (std::getline(in, line)) {
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string field;
    std::string name;
    if (interfaceFirst) {
      fields >> name;
    } else {
      while (fields >> field) name = field;
    }
    // The set drops duplicates, since many routes share one interface, and loopback is never
    // counted.
    if (!name.empty() && name != "lo") names.insert(name);
  }
  return true;
}

bool interfaceIsUp(int socketFd, const std::string& name) {
  ifreq request{};
  // The name and its terminating zero must both fit in ifr_name, and a longer name counts as down.
  // The zero comes from the value-initialised request.
  if (name.size() >= sizeof(request.ifr_name)) return false;
  std::memcpy(request.ifr_name, name.c_str(), name.size());
  if (ioctl(socketFd, SIOCGIFFLAGS, &request) != 0) return false;
  const auto flags = request.ifr_flags;
  return (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
}

}  // namespace

std::optional<bool> Reachability::probeRoutingTables(const std::filesystem::path& folder, const InterfaceCheck& isUp) {
  std::set<std::string> names;
  const bool ipv4 = readRouteInterfaces(folder / "route", true, names);
  const bool ipv6 = readRouteInterfaces(folder / "ipv6_route", false, names);
  // The answer is absent only when both tables are unreadable; one readable table is enough.
  if (!ipv4 && !ipv6) return std::nullopt;
  for (const auto& name : names) {
    if (isUp(name)) return true;
  }
  return false;
}

std::optional<bool> Reachability::systemProbe() {
  const int socketFd = socket(AF_INET, SOCK_DGRAM, 0);
  if (socketFd < 0) return std::nullopt;
  const auto reachable =
      probeRoutingTables("/proc/net", [socketFd](const std::string& name) { return interfaceIsUp(socketFd, name); });
  close(socketFd);
  return reachable;
}

std::optional<bool> Reachability::internetReachable() {
  Probe probe;
  {
    std::lock_guard lock(probeMutex);
    probe = currentProbe;
  }
  return probe ? probe() : systemProbe();
}

void Reachability::setProbe(Probe probe) {
  std::lock_guard lock(probeMutex);
  currentProbe = std::move(probe);
}

}  // namespace platform
