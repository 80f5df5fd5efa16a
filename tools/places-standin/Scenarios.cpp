/*
 * Maps scenario names given at start onto three choice groups and the slow wait, and builds the
 * help text from the same tables. Each table is tied to its enum by position: entry i stands for
 * enum value i + 1, with value 0 being normal. Reordering a table or an enum therefore changes
 * what a name selects. add tries the tables in turn, then the slow= form, and otherwise reports an
 * unknown scenario.
 */
#include "tools/places-standin/Scenarios.h"

#include <charconv>
#include <cmath>

namespace standin {

namespace {

struct Named {
  const char* name;
  const char* what;
};

constexpr Named kAnswers[] = {
    {"status-404", "nearby search and details answer status 404, with the answer's own JSON object as the body"},
    {"empty-200", "nearby search and details answer status 200 with an empty body"},
    {"json-array", "nearby search and details answer a JSON array holding the answer"},
    {"not-json", "nearby search and details answer an HTML page"},
    {"closed-mid-answer", "nearby search and details send half the answer, then close the connection"},
};
constexpr Named kPictures[] = {
    {"photo-404", "the photo's redirect leads to a status 404"},
    {"photo-not-picture", "the photo's redirect leads to a JPEG-typed body that is not a picture"},
};
constexpr Named kRoutes[] = {
    {"no-route", "routes answer code \"NoRoute\" and no routes"},
    {"route-error", "routes answer status 500 with an error code"},
};
// slow has no table for lookUp, because its seconds are parsed in add; this entry serves only the
// help text.
constexpr Named kSlow = {"slow=SECONDS", "nearby search, details and photo requests wait SECONDS before answering"};

platform::Error problem(const std::string& text) {
  return platform::Error{"Scenarios", 1, {{platform::Error::kDescriptionKey, text}}};
}

// Sets `choice` to `value` unless another value of its group was chosen.
template <typename Choice>
platform::Result<bool> choose(Choice& choice, Choice value, std::string_view name) {
  // normal counts as not yet chosen, so the first choice in a group always succeeds and repeating
  // the same value is accepted.
  if (choice != Choice::normal && choice != value) {
    return problem("scenario " + std::string(name) + " conflicts with one chosen before");
  }
  choice = value;
  return true;
}

template <typename Choice, std::size_t N>
std::optional<Choice> lookUp(const Named (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    // For example, "photo-not-picture" sits at index 1 of kPictures and yields Picture value 2,
    // notPicture.
    if (name == names[i].name) return static_cast<Choice>(i + 1);
  }
  return std::nullopt;
}

}  // namespace

platform::Result<bool> Scenarios::add(std::string_view name) {
  if (const auto value = lookUp<Answer>(kAnswers, name)) return choose(answer, *value, name);
  if (const auto value = lookUp<Picture>(kPictures, name)) return choose(picture, *value, name);
  if (const auto value = lookUp<Route>(kRoutes, name)) return choose(route, *value, name);
  constexpr std::string_view kSlowPrefix = "slow=";
  // Only this exact lowercase prefix counts; "slow=" with nothing after it is refused below as
  // empty text.
  if (name.substr(0, kSlowPrefix.size()) == kSlowPrefix) {
    const std::string_view text = name.substr(kSlowPrefix.size());
    double seconds = 0.0;
    // The whole text must parse. "2.5" gives 2.5, while "2.5s" stops before "s" and fails the end
    // check. "inf" and "nan" are refused as not finite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds <= 0.0 || seconds > kMaximumSlowSeconds) {
      return problem("scenario slow needs seconds above 0 and at most 600, as in slow=2.5");
    }
    // The same seconds given twice is accepted; a different second value is an error, not an
    // override.
    if (slowSeconds && *slowSeconds != seconds) return problem("scenario slow given twice with different seconds");
    slowSeconds = seconds;
    return true;
  }
  return problem("unknown scenario " + std::string(name) + " (see --help)");
}

std::string Scenarios::help() {
  std::string text;
  const auto line = [&text](const Named& named) {
    text += "      " + std::string(named.name) + ": " + named.what + "\n";
  };
  for (const auto& named : kAnswers) line(named);
  // The slow line sits between the answer lines and the picture lines.
  line(kSlow);
  for (const auto& named : kPictures) line(named);
  for (const auto& named : kRoutes) line(named);
  return text;
}

}  // namespace standin
