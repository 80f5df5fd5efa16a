// places-standin: serves the fixture places on 127.0.0.1 until SIGINT or
// SIGTERM. Options are listed by usage() below.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/ResourceBundle.h"
#include "platform/json/JsonSerialization.h"
#include "tools/places-standin/PlacesStandin.h"

namespace {

constexpr int kDefaultPort = 8765;

constexpr const char* kUsage =
    "usage: places-standin [--port N] [--key KEY | --settings FILE] [--cert FILE --cert-key FILE]\n"
    "                      [--log FILE] [--scenario NAME]... [--help]\n"
    "  --port N            port on 127.0.0.1 (default 8765, the committed settings' origin; 0: any free port)\n"
    "  --key KEY           the key requests must carry (default: \"placesAPIKey\" of --settings FILE,\n"
    "                      else of the bundle's settings.json)\n"
    "  --settings FILE     settings file to take the key from\n"
    "  --cert FILE --cert-key FILE\n"
    "                      serve HTTPS with this certificate and private key (PEM)\n"
    "  --log FILE          write every request as one JSON line (method, path, query, status),\n"
    "                      the key's value masked\n"
    "  --scenario NAME     misbehave on purpose; several may be given where they do not conflict:\n";

// The whole file is read and parsed. An unreadable file, bad JSON, a non-object, or a missing or
// non-string "placesAPIKey" all give nullopt, which leaves the key empty.
std::optional<std::string> keyFromSettings(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  const auto parsed = platform::parseJson(text.str());
  if (!parsed) return std::nullopt;
  const nlohmann::json& settings = parsed.value();
  if (!settings.is_object() || !settings.contains("placesAPIKey") || !settings["placesAPIKey"].is_string()) {
    return std::nullopt;
  }
  return settings["placesAPIKey"].get<std::string>();
}

// Exit status 2 marks a command-line problem, kept apart from status 1 for a server that fails to
// start.
int usage(const std::string& problem) {
  std::cerr << "places-standin: " << problem << "\n" << kUsage << standin::Scenarios::help();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  standin::StandinOptions options;
  options.port = kDefaultPort;
  std::optional<std::filesystem::path> settingsPath;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::cout << kUsage << standin::Scenarios::help();
      return 0;
    }
    // Every option except --help takes the next argument as its value. For example, a trailing
    // "--port" with nothing after it stops here.
    if (i + 1 >= argc) return usage("missing value after " + option);
    const std::string value = argv[++i];
    if (option == "--port") {
      try {
        // std::stoi throws invalid_argument when there are no digits and out_of_range beyond int.
        // Both are caught as a usage error.
        options.port = std::stoi(value);
      } catch (const std::exception&) {
        return usage("--port needs a number");
      }
      if (options.port < 0 || options.port > 65535) return usage("--port needs a number from 0 to 65535");
    } else if (option == "--key") {
      options.apiKey = value;
    } else if (option == "--settings") {
      settingsPath = value;
    } else if (option == "--cert") {
      options.certificate = value;
    } else if (option == "--cert-key") {
      options.privateKey = value;
    } else if (option == "--log") {
      options.logFile = value;
    } else if (option == "--scenario") {
      // A name that is unknown or conflicts with scenarios already added is rejected with the
      // scenario set's own description.
      const auto added = options.scenarios.add(value);
      if (!added) return usage(added.error().description());
    } else {
      return usage("unknown option " + option);
    }
  }
  // Giving both or neither is accepted. Giving only one is an error.
  if (options.certificate.has_value() != options.privateKey.has_value()) {
    return usage("--cert and --cert-key go together");
  }
  // The key comes from --key first, then from --settings, then from the bundle's settings.json. An
  // explicit empty --key counts as absent. A --settings file that lacks the key does not fall back
  // to the bundle.
  if (options.apiKey.empty()) {
    if (!settingsPath) settingsPath = platform::ResourceBundle::main().pathForResource("settings", "json");
    if (settingsPath) options.apiKey = keyFromSettings(*settingsPath).value_or("");
    if (options.apiKey.empty()) return usage("no key: give --key or a settings file with \"placesAPIKey\"");
  }

  // Signals are taken by sigwait below, not by a handler on some server thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Threads created after this call inherit the blocked mask, so SIGINT and SIGTERM stay pending
  // for sigwait instead of ending the process.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  standin::PlacesStandin standin(options);
  const auto started = standin.start();
  if (!started) {
    std::cerr << "places-standin: " << started.error().description() << "\n";
    return 1;
  }
  // The started value is the port actually bound, which is what tells the user the chosen port
  // when --port 0 was given.
  std::cout << "places-standin: listening on " << standin.origin() << " port " << started.value() << std::endl;

  int received = 0;
  // This blocks the main thread until either signal arrives. Which of the two arrived is not used.
  sigwait(&signals, &received);
  standin.stop();
  std::cout << "places-standin: stopped" << std::endl;
  return 0;
}
