#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/LoopbackHttpServer.h"

extern char** environ;

namespace {

// The program under test, started with its output on a pipe.
class StandinProcess {
 public:
  explicit StandinProcess(std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    arguments.insert(arguments.begin(), PLACES_STANDIN_PATH);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, PLACES_STANDIN_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fds[0];
  }
  ~StandinProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  // The next output line, or empty after `seconds` without one.
  std::string readLine(double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (buffered_.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{output_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[256];
      const ssize_t count = read(output_, chunk, sizeof(chunk));
      if (count <= 0) return {};
      buffered_.append(chunk, static_cast<std::size_t>(count));
    }
    const auto end = buffered_.find('\n');
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
  }

  // Sends `signal` and waits for the exit; the exit status, or -1.
  int stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool exited_ = false;
  std::string buffered_;
};

TEST(StandinProgram, PrintsItsPortServesAndStopsCleanlyOnTerm) {
  StandinProcess process({"--port", "0", "--key", "program-test-key-000000000000000000000"});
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
      "json?location=51.50998,-0.1337&radius=9000&sensor=true&types=cafe&key=program-test-key-000000000000000000000");
  ASSERT_TRUE(answer);
  EXPECT_EQ(nlohmann::json::parse(answer->body)["status"], "OK");

  EXPECT_EQ(process.stop(SIGTERM), 0);
  EXPECT_EQ(process.readLine(), "places-standin: stopped");
}

TEST(StandinProgram, RefusesHalfAnHttpsSetUp) {
  StandinProcess process({"--port", "0", "--key", "k", "--cert", "/nonexistent.crt"});
  ASSERT_TRUE(process.started());
  EXPECT_EQ(process.readLine(2.0), "");
  EXPECT_EQ(process.stop(0), 2);
}

TEST(StandinProgram, HelpListsTheScenarios) {
  StandinProcess process({"--help"});
  ASSERT_TRUE(process.started());
  std::string help;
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
  client.set_url_encode(false);
  const auto route =
      client.Get("/route/v1/driving/-0.12,51.5;-0.13,51.51?overview=full&geometries=polyline&alternatives=false");
  ASSERT_TRUE(route);
  EXPECT_EQ(nlohmann::json::parse(route->body)["code"], "NoRoute");
  EXPECT_EQ(process.stop(SIGINT), 0);
  std::ifstream in(log);
  std::string logged;
  std::getline(in, logged);
  EXPECT_EQ(nlohmann::json::parse(logged)["path"], "/route/v1/driving/-0.12,51.5;-0.13,51.51");
}

TEST(StandinProgram, RefusesConflictingOrUnknownScenarios) {
  for (const auto& arguments : {std::vector<std::string>{"--scenario", "not-json", "--scenario", "empty-200"},
                                std::vector<std::string>{"--scenario", "sometimes"}}) {
    StandinProcess process(arguments);
    ASSERT_TRUE(process.started());
    EXPECT_EQ(process.readLine(2.0), "");
    EXPECT_EQ(process.stop(0), 2);
  }
}

}  // namespace
