#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/net/Reachability.h"
#include "tests/support/TestOutput.h"

namespace {

class ReachabilityTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::Reachability::setProbe({}); }
};

TEST_F(ReachabilityTest, TheMachineCheckAnswersOnLinux) {
  // Whether this machine has a route out is not ours to know; that it can
  // tell at once is.
  EXPECT_TRUE(platform::Reachability::systemProbe().has_value());
  EXPECT_EQ(platform::Reachability::internetReachable(), platform::Reachability::systemProbe());
}

TEST_F(ReachabilityTest, AProbeReplacesTheMachineCheckUntilCleared) {
  platform::Reachability::setProbe([] { return std::optional<bool>(false); });
  EXPECT_EQ(platform::Reachability::internetReachable(), std::optional<bool>(false));
  platform::Reachability::setProbe([] { return std::optional<bool>(); });
  EXPECT_EQ(platform::Reachability::internetReachable(), std::nullopt);
  platform::Reachability::setProbe({});
  EXPECT_EQ(platform::Reachability::internetReachable(), platform::Reachability::systemProbe());
}

const char* const kIpv4Header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";

std::string ipv4Route(const std::string& name) {
  return name + "\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
}

std::string ipv6Route(const std::string& name) {
  return "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 " +
         name + "\n";
}

TEST_F(ReachabilityTest, ReachableWhenARouteGoesThroughAnUpInterfaceOtherThanLoopback) {
  struct Case {
    const char* name;
    std::optional<std::string> ipv4;  // absent: no such table
    std::optional<std::string> ipv6;
    std::set<std::string> up;
    std::optional<bool> reachable;
  };
  const std::set<std::string> all = {"Iface", "lo", "eth0", "wlan0"};
  const Case cases[] = {
      {"no tables", std::nullopt, std::nullopt, all, std::nullopt},
      {"header only", std::string(kIpv4Header), std::nullopt, all, false},
      {"loopback routes only", kIpv4Header + ipv4Route("lo"), ipv6Route("lo"), all, false},
      {"IPv4 route through an up interface", kIpv4Header + ipv4Route("eth0"), std::nullopt, {"eth0"}, true},
      {"IPv4 route through a down interface", kIpv4Header + ipv4Route("eth0"), std::nullopt, {"wlan0"}, false},
      {"IPv6 route through an up interface", std::nullopt, ipv6Route("lo") + ipv6Route("wlan0"), {"wlan0"}, true},
      {"one of two routed interfaces up",
       kIpv4Header + ipv4Route("eth0") + ipv4Route("wlan0"),
       std::string(),
       {"wlan0"},
       true},
  };
  const auto root = testing_support::testOutputFolder() / "reachability";
  int index = 0;
  for (const auto& c : cases) {
    const auto folder = root / std::to_string(index++);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (c.ipv4) std::ofstream(folder / "route") << *c.ipv4;
    if (c.ipv6) std::ofstream(folder / "ipv6_route") << *c.ipv6;
    const auto isUp = [&c](const std::string& name) { return c.up.contains(name); };
    EXPECT_EQ(platform::Reachability::probeRoutingTables(folder, isUp), c.reachable) << c.name;
  }
}

}  // namespace
