#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/geo/Coordinate.h"

namespace standin {

// Centre of the fixture data set, the program's demo location (London, W1).
inline constexpr platform::Coordinate kDemoLocation{51.50998, -0.1337};

// One photo of a place: the reference the answers give out, and the name of
// the picture the photo request redirects to.
struct FixturePhoto {
  std::string reference;
  std::string pictureId;  // letters and digits only, safe in a path
};

// One place of the fixture data set, with what the nearby search and the
// details answer report of it. Null or absent values are left out of answers.
//
// Names hold non-ASCII letters, apostrophes and ampersands; references and
// photo references hold characters that a URL query must escape ("+", "/",
// "?", "&", "=", "%", "#", spaces, non-ASCII), so a client that forgets to
// encode them asks for something the service does not know.
struct FixturePlace {
  std::string category;  // one of categoryKeys()
  std::string reference;
  std::string name;
  std::string vicinity;
  platform::Coordinate coordinate;
  // Kept as JSON so the answers carry every kind a reader meets: absent
  // (null), whole numbers, fractions and values out of range.
  nlohmann::json rating;
  nlohmann::json userRatingsTotal;
  std::vector<FixturePhoto> photos;
  std::optional<bool> openNow;
  std::string phoneNumber;
  std::string website;  // empty when the place has none
};

// The twelve place-type keys the app searches for.
const std::vector<std::string>& categoryKeys();

// The fixture data set: fourteen places per category around kDemoLocation,
// twelve of them within 9 km and two beyond: of every category three within
// 600 m, and six in a narrow cluster within 3° of north from about 350 m to
// 5 km. Generated the same on every run.
const std::vector<FixturePlace>& fixturePlaces();

// The place whose reference is exactly `reference`, or null.
const FixturePlace* placeWithReference(const std::string& reference);
// The photo whose reference, or whose picture, is exactly the given one, or null.
const FixturePhoto* photoWithReference(const std::string& reference);
const FixturePhoto* photoWithPictureId(const std::string& pictureId);

}  // namespace standin
