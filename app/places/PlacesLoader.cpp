#include "app/places/PlacesLoader.h"

#include <new>
#include <string_view>
#include <utility>

#include "app/places/KeyRedaction.h"
#include "app/places/Place.h"
#include "platform/core/Console.h"
#include "platform/core/DoubleText.h"
#include "platform/json/JsonSerialization.h"
#include "platform/net/PercentEncoding.h"
#include "platform/widgets/ProgressDisplay.h"

namespace app {

namespace {

enum class Request { nearby, details };

// What a status-200 body gives the handler: the answer, or the error when the
// body is not JSON; nothing when it holds JSON of another kind.
struct Outcome {
  std::optional<JsonDictionary> answer;
  std::optional<platform::Error> error;
};

// An answer that exhausts memory while it is read fails as that answer does,
// as one that is not JSON: the session's thread has nowhere to take the
// exception.
platform::Error tooLargeToRead(std::size_t bytes) {
  return platform::Error{
      platform::kJsonErrorDomain,
      3840,
      {{platform::Error::kDescriptionKey, "The answer is too large to be read."}, {"length", std::to_string(bytes)}}};
}

std::optional<Outcome> read(Request request, const std::string& key, std::string_view data) {
  try {
    auto json = platform::parseJson(data);
    if (!json) return Outcome{std::nullopt, json.error()};
    if (!json.value().is_object()) return std::nullopt;
    if (request == Request::nearby) platform::Console::line(platform::jsonText(withoutKey(json.value(), key)));
    return Outcome{std::move(json.value().get_ref<JsonDictionary&>()), std::nullopt};
  } catch (const std::bad_alloc&) {
    return Outcome{std::nullopt, tooLargeToRead(data.size())};
  }
}

// The completion rules shared by both requests; `request` decides what is
// logged on status 200.
void complete(Request request, const std::string& key, const PlacesLoader::Handler& handler,
              const std::optional<std::string>& body, const std::optional<platform::HttpResponse>& response,
              const std::optional<platform::Error>& error) {
  if (error) {
    platform::Console::line(withoutKeyValue(error->text(), key));
    return;
  }
  if (!response || response->statusCode != 200) return;
  const std::string_view data = body ? std::string_view(*body) : std::string_view();
  if (request == Request::details) platform::Console::line(std::to_string(data.size()) + " bytes");
  auto outcome = read(request, key, data);
  if (!outcome || !handler) return;
  // The handler reads the answer on this thread too; if that runs out of
  // memory the answer is lost, but the thread and the program go on.
  try {
    handler(std::move(outcome->answer), std::move(outcome->error));
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

PlacesLoader::Get PlacesLoader::newSession() {
  platform::HttpSessionConfiguration configuration;
  configuration.maximumBodyBytes = kMaximumAnswerBytes;
  return [session = platform::HttpSession::make(configuration)](const platform::Url& url,
                                                                platform::HttpSession::Completion completion) {
    session->get(url, std::move(completion));
  };
}

void PlacesLoader::showOnProgressDisplay(const std::string& status) {
  platform::ProgressDisplay::shared().showError(status);
}

// Only an answer the network says is unreachable shows the status; when no
// test can be made, nothing is shown.
void PlacesLoader::reportReachability() const {
  const auto reachable = collaborators.internetReachable();
  if (reachable.has_value() && !*reachable) collaborators.showErrorStatus(kNoInternetStatus);
}

void PlacesLoader::send(bool nearby, const platform::Url& url, const std::string& key, Handler handler) const {
  const Request request = nearby ? Request::nearby : Request::details;
  collaborators.makeSession()(url, [request, key, handler = std::move(handler)](auto body, auto response, auto error) {
    complete(request, key, handler, body, response, error);
  });
}

void PlacesLoader::loadNearbyPlaces(const platform::LocationRef& location, std::int64_t radius,
                                    const std::string& types, Handler handler) const {
  if (!location) return;
  const auto& coordinate = location->coordinate();
  reportReachability();
  const std::string& key = placesAPIKey();
  const std::string withoutKey = apiURL + "nearbysearch/json?location=" + platform::doubleText(coordinate.latitude) +
                                 "," + platform::doubleText(coordinate.longitude) +
                                 "&radius=" + std::to_string(radius) + "&sensor=true&types=" + types + "&key=";
  const auto url = platform::Url::parse(withoutKey + key);
  if (!url) return;
  platform::Console::line(withoutKeyValue(withoutKey, key));
  send(true, *url, key, std::move(handler));
}

void PlacesLoader::loadPlaceDetails(const Place& place, Handler handler) const {
  const std::string& key = placesAPIKey();
  const std::string text = apiURL + "details/json?reference=" + platform::percentEncodedQueryValue(place.reference) +
                           "&sensor=true&key=" + key;
  reportReachability();
  const auto url = platform::Url::parse(text);
  if (!url) return;
  send(false, *url, key, std::move(handler));
}

}  // namespace app
