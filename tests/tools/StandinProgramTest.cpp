#include <signal.h>

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <httplib.h>

#include "tests/support/ChildProcess.h"

namespace {

using StandinProcess = testing_support::ChildProcess;

TEST(StandinProgram, PrintsItsPortServesAndStopsCleanlyOnTerm) {
  StandinProcess process(PLACES_STANDIN_PATH, {"--port", "0", "--key", "program-test-key-000000000000000000000"});
  ASSERT_TRUE(process.started());
  const std::string line = process.readLine();
  std::smatch match;
  ASSERT_TRUE(
      std::regex_match(line, match, std::regex(R"(places-standin: listening on http://127\.0\.0\.1:(\d+) port (\d+))")))
      << line;
  EXPECT_EQ(match[1], match[2]);
  // The key is never printed.
  EXPECT_EQ(line.find("program-test-key"), std::string::npos);

  httplib::Client client("127.0.0.1", std::stoi(match[1]));
  const auto answer = client.Get(
      "/maps/api/place/nearbysearch/"
      "json?location=51.50998,-0.1337&radius=9000&types=cafe&key=program-test-key-000000000000000000000");
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->body.find("\"status\": \"OK\""), std::string::npos);

  EXPECT_EQ(process.stop(SIGTERM), 0);
  EXPECT_EQ(process.readLine(), "places-standin: stopped");
}

TEST(StandinProgram, RefusesHalfAnHttpsSetUp) {
  StandinProcess process(PLACES_STANDIN_PATH, {"--port", "0", "--key", "k", "--cert", "/nonexistent.crt"});
  ASSERT_TRUE(process.started());
  EXPECT_EQ(process.readLine(2.0), "");
  EXPECT_EQ(process.stop(0), 2);
}

}  // namespace
