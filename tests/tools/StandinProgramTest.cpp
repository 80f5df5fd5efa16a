#include <signal.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/LoopbackHttpServer.h"

#include "tests/support/ChildProcess.h"

namespace {

// The stand-in program run with `arguments`.
struct StandinProcess : testing_support::ChildProcess {
  explicit StandinProcess(std::vector<std::string> arguments)
      : testing_support::ChildProcess(PLACES_STANDIN_PATH, std::move(arguments)) {}
};

TEST(StandinProgram, PrintsItsPortServesAndStopsCleanlyOnTerm) {
  // Port 0 lets the program pick a free port, so the test learns the port only from the printed
  // line.
  StandinProcess process({"--port", "0", "--key", "program-test-key-000000000000000000000"});
  ASSERT_TRUE(process.started());
  const std::string line = process.readLine();
  std::smatch match;
  ASSERT_TRUE(
      std::regex_match(line, match, std::regex(R"(places-standin: listening on http://127\.0\.0\.1:(\d+) port (\d+))")))
      << line;
  // The port appears twice in the line, once in the URL and once after "port", and both captures
  // must agree.
  EXPECT_EQ(match[1], match[2]);
  // The key is never printed.
  EXPECT_EQ(line.find("program-test-key"), std::string::npos);

  httplib::Client client("127.0.0.1", std::stoi(match[1]));
  const auto answer = client.Get(
      "/maps/api/place/nearbysearch/"
      "json?location=51.50998,-0.1337&radius=9000&sensor=true&types=cafe&key=program-test-key-000000000000000000000");
  ASSERT_TRUE(answer);
  EXPECT_EQ(nlohmann::json::parse(answer->body)["status"], "OK");

  // After a SIGTERM the exit status must be 0, and the program must still print one last line
  // saying it stopped.
  EXPECT_EQ(process.stop(SIGTERM), 0);
  EXPECT_EQ(process.readLine(), "places-standin: stopped");
}

TEST(StandinProgram, RefusesHalfAnHttpsSetUp) {
  // A certificate given without its key is half an HTTPS set-up. The program must print nothing
  // within two seconds and end with status 2.
  StandinProcess process({"--port", "0", "--key", "k", "--cert", "/nonexistent.crt"});
  ASSERT_TRUE(process.started());
  EXPECT_EQ(process.readLine(2.0), "");
  EXPECT_EQ(process.stop(0), 2);
}

TEST(StandinProgram, HelpListsTheScenarios) {
  StandinProcess process({"--help"});
  ASSERT_TRUE(process.started());
  std::string help;
  // Lines are gathered until readLine gives an empty string.
  for (std::string line = process.readLine(); !line.empty(); line = process.readLine()) help += line + "\n";
  EXPECT_EQ(process.stop(0), 0);
  for (const char* name : {"--scenario NAME", "--log FILE", "status-404", "slow=SECONDS", "route-error"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
}

TEST(StandinProgram, MisbehavesAsToldAndLogsWhatItWasAsked) {
  const auto log = testing_support::makeTestFolder("standin-program") / "requests.jsonl";
  StandinProcess process({"--port", "0", "--key", "program-test-key-000000000000000000000", "--scenario", "no-route",
                          "--scenario", "not-json", "--log", log.string()});
  ASSERT_TRUE(process.started());
  std::smatch match;
  const std::string line = process.readLine();
  ASSERT_TRUE(
      std::regex_match(line, match, std::regex(R"(places-standin: listening on http://127\.0\.0\.1:(\d+) port \d+)")));
  httplib::Client client("127.0.0.1", std::stoi(match[1]));
  // URL encoding is off so the semicolon and commas in the route path reach the server as written,
  // which lets the logged path match exactly.
  client.set_url_encode(false);
  const auto route =
      client.Get("/route/v1/driving/-0.12,51.5;-0.13,51.51?overview=full&geometries=polyline&alternatives=false");
  ASSERT_TRUE(route);
  // The no-route scenario makes the route answer carry code NoRoute, and the body must still parse
  // as JSON although not-json was also given.
  EXPECT_EQ(nlohmann::json::parse(route->body)["code"], "NoRoute");
  EXPECT_EQ(process.stop(SIGINT), 0);
  std::ifstream in(log);
  std::string logged;
  std::getline(in, logged);
  // The first logged line holds the request path without its query string.
  EXPECT_EQ(nlohmann::json::parse(logged)["path"], "/route/v1/driving/-0.12,51.5;-0.13,51.51");
}

TEST(StandinProgram, RefusesConflictingOrUnknownScenarios) {
  // Two answer scenarios together, and an unknown name, must both be refused when the program
  // starts.
  for (const auto& arguments : {std::vector<std::string>{"--scenario", "not-json", "--scenario", "empty-200"},
                                std::vector<std::string>{"--scenario", "sometimes"}}) {
    StandinProcess process(arguments);
    ASSERT_TRUE(process.started());
    EXPECT_EQ(process.readLine(2.0), "");
    EXPECT_EQ(process.stop(0), 2);
  }
}

}  // namespace
