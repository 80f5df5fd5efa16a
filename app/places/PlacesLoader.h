#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/places/AppSettings.h"
#include "app/places/JsonDictionary.h"
#include "platform/core/Error.h"
#include "platform/geo/Location.h"
#include "platform/net/HttpSession.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"

namespace app {

class Place;

// The places web-service client: the nearby search and the place details.
// A plain value; each request runs on a new HTTP session and keeps nothing.
//
// Requests are started on the main thread. The handler is called at most
// once, on the session's background thread, with exactly one of answer and
// error: the answer when the body is a JSON object with status 200, the
// parse error when a 200 body is not JSON (or is too large to be read in the
// memory there is). Transport errors are only logged
// (without the key's value); other statuses and non-object JSON call nothing.
// The handler and what it holds stay alive until the request has finished.
class PlacesLoader {
 public:
  using Handler = std::function<void(std::optional<JsonDictionary> answer, std::optional<platform::Error> error)>;

  // One GET of a session: reports once through the completion.
  using Get = std::function<void(const platform::Url& url, platform::HttpSession::Completion completion)>;
  // What a request needs around it. Production uses the defaults: a new
  // HttpSession per request, the platform's reachability test and the
  // shared progress display; tests give fakes.
  struct Collaborators {
    // A new session for one request.
    std::function<Get()> makeSession = &newSession;
    // Whether the internet can be reached; absent when no test can be made.
    std::function<std::optional<bool>()> internetReachable = &platform::Reachability::internetReachable;
    // Shows an error status text.
    std::function<void(const std::string& status)> showErrorStatus = &showOnProgressDisplay;
  };

  // Largest answer body a request takes; a larger one fails as a transport
  // error. The service gives at most 20 results per answer, a few dozen KB
  // even with every optional field; the bound leaves room many times over
  // and keeps a runaway answer from filling memory while it is read.
  static constexpr std::size_t kMaximumAnswerBytes = 1024u * 1024u;

  // Status text shown when the network is unreachable at the start.
  static constexpr const char* kNoInternetStatus = "No Internet Connection.";

  // Places of type `types` within `radius` metres of `location`.
  void loadNearbyPlaces(const platform::LocationRef& location, std::int64_t radius, const std::string& types,
                        Handler handler) const;
  // Contact data of `place`, found by its reference.
  void loadPlaceDetails(const Place& place, Handler handler) const;

  // Base of the request URLs, ending in "/".
  std::string apiURL = AppSettings::current().apiURL();
  Collaborators collaborators;

 private:
  static Get newSession();
  static void showOnProgressDisplay(const std::string& status);

  void reportReachability() const;
  void send(bool nearby, const platform::Url& url, const std::string& key, Handler handler) const;
};

}  // namespace app
