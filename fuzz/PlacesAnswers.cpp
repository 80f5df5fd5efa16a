/*
 * Builds places loaders that answer without a network: reachability is true, error status is
 * dropped, and each request gets status 200 with the given body. Settings holding kKey are
 * installed once per process, and one console capture collects the lines that checkConsole()
 * searches for the key.
 */
#include "fuzz/PlacesAnswers.h"

#include <optional>

#include "app/places/AppSettings.h"
#include "fuzz/FuzzInput.h"
#include "platform/core/Console.h"

namespace fuzzing {

namespace {

platform::ConsoleCapture& console() {
  static platform::ConsoleCapture capture;
  return capture;
}

}  // namespace

app::PlacesLoader loaderAnswering(const std::string& body) {
  static const bool installed = [] {
    app::Settings settings;
    settings.placesAPIKey = kKey;
    settings.placesServiceOrigin = "https://places.test";
    return app::AppSettings::install(settings);
  }();
  (void)installed;
  // Creates the capture before any loading, so lines logged by the first request are caught.
  console();
  app::PlacesLoader loader;
  loader.collaborators.internetReachable = [] { return std::optional<bool>(true); };
  loader.collaborators.showErrorStatus = [](const std::string&) {};
  // `body` is captured by reference, so it must outlive every request made through this loader.
  loader.collaborators.makeSession = [&body] {
    return app::PlacesLoader::Get([&body](const platform::Url& url, platform::HttpSession::Completion completion) {
      platform::HttpResponse response;
      response.statusCode = 200;
      response.url = url.text();
      completion(body, response, std::nullopt);
    });
  };
  return loader;
}

void checkConsole() {
  for (const auto& line : console().lines()) {
    if (line.find(kKey) != std::string::npos) broken("a console line carries the key");
  }
  console().clear();
}

}  // namespace fuzzing
