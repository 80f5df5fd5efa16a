#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace standin {

// The ways the stand-in misbehaves on purpose, chosen at start. Each group
// holds one choice; choices of different groups combine.
struct Scenarios {
  // What the nearby search and the details request answer to a request
  // that is otherwise served.
  enum class Answer {
    normal,
    notFound,         // "status-404": status 404, with the answer's own JSON object as its body
    empty,            // "empty-200": status 200, no body
    jsonArray,        // "json-array": status 200, the answer inside a JSON array
    notJson,          // "not-json": status 200, an HTML page
    closedMidAnswer,  // "closed-mid-answer": half the body, then the connection closes
  };
  // Where the photo request's redirect leads.
  enum class Picture {
    normal,
    notFound,    // "photo-404": status 404
    notPicture,  // "photo-not-picture": status 200, JPEG type, bytes that are no picture
  };
  enum class Route {
    normal,
    noRoute,      // "no-route": code "NoRoute", no routes
    errorStatus,  // "route-error": status 500 with an error code
  };

  Answer answer = Answer::normal;
  Picture picture = Picture::normal;
  Route route = Route::normal;
  // "slow=SECONDS": the nearby search, details and photo requests wait this
  // long before they answer.
  std::optional<double> slowSeconds;

  // The longest wait "slow" accepts.
  static constexpr double kMaximumSlowSeconds = 600.0;

  // Adds the scenario `name`; an error names the problem when the name is
  // unknown, the seconds are not a number in (0, kMaximumSlowSeconds], or it
  // conflicts with one chosen before. Choosing the same one twice is fine.
  platform::Result<bool> add(std::string_view name);

  // One line per scenario: its name and what it does.
  static std::string help();
};

}  // namespace standin
