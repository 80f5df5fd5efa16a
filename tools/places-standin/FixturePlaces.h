#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/geo/Coordinate.h"

namespace standin {

// Centre of the fixture data set, the program's demo location (London, W1).
inline constexpr platform::Coordinate kDemoLocation{51.50998, -0.1337};

// One place of the fixture data set, with what the nearby search and the
// details answer report of it. Optional values are left out of answers.
struct FixturePlace {
  std::string category;            // one of categoryKeys()
  std::vector<std::string> types;  // the category first, as the service lists them
  std::string placeId;
  std::string reference;
  std::string name;
  std::string vicinity;
  platform::Coordinate coordinate;
  std::optional<double> rating;  // stars, one decimal
  std::optional<int> userRatingsTotal;
  std::vector<std::string> photoReferences;
  std::optional<bool> openNow;
  std::string phoneNumber;
  std::string website;  // empty when the place has none
};

// The twelve place-type keys the app searches for.
const std::vector<std::string>& categoryKeys();

// The fixture data set: fourteen places per category around kDemoLocation,
// twelve of them within 9 km and two beyond. Generated the same on every run.
const std::vector<FixturePlace>& fixturePlaces();

}  // namespace standin
