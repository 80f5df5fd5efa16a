#include "tools/places-standin/FixturePlaces.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace standin {

namespace {

constexpr int kPlacesPerCategory = 14;
constexpr int kPlacesWithinNineKilometres = 12;
constexpr double kMetresPerDegreeLatitude = 111320.0;

// A small linear congruential generator: the data set must not change
// between runs or machines.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() % 1000000u) / 1000000.0; }
  std::size_t below(std::size_t bound) { return next() % bound; }

 private:
  std::uint32_t state_;
};

const char* const kStreets[] = {"Regent Street",  "Jermyn Street",      "Piccadilly",     "Haymarket",
                                "Brewer Street",  "Savile Row",         "Carnaby Street", "Golden Square",
                                "Strand",         "Charing Cross Road", "Pall Mall",      "Dean Street",
                                "Wardour Street", "Shaftesbury Avenue"};

const char* const kNameWords[] = {"Regent",    "Jermyn",   "Piccadilly", "Haymarket", "Soho",   "Mayfair",
                                  "Strand",    "Covent",   "Savile",     "Carnaby",   "Brewer", "Golden",
                                  "Leicester", "St James", "Marylebone", "Berkeley"};

struct CategoryNaming {
  const char* key;
  const char* noun;
  const char* extraType;
};

const CategoryNaming kCategories[] = {
    {"cafe", "Cafe", "food"},
    {"hospital", "Hospital", "health"},
    {"supermarket", "Supermarket", "grocery_or_supermarket"},
    {"school", "School", "point_of_interest"},
    {"amusement_park", "Amusement Park", "point_of_interest"},
    {"bank", "Bank", "finance"},
    {"pharmacy", "Pharmacy", "health"},
    {"restaurant", "Kitchen", "food"},
    {"bicycle_store", "Cycles", "store"},
    {"bus_station", "Bus Station", "transit_station"},
    {"car_rental", "Car Hire", "point_of_interest"},
    {"gas_station", "Filling Station", "point_of_interest"},
};

// Base64url-like text of `length` characters, as the service's opaque ids look.
std::string opaqueText(Sequence& sequence, std::size_t length) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += kAlphabet[sequence.below(64)];
  return text;
}

std::string slug(const std::string& name) {
  std::string text;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!text.empty() && text.back() != '-') {
      text += '-';
    }
  }
  return text;
}

FixturePlace makePlace(const CategoryNaming& category, std::size_t categoryIndex, int index) {
  Sequence sequence(static_cast<std::uint32_t>(categoryIndex * 100 + static_cast<std::size_t>(index) + 1));
  FixturePlace place;
  place.category = category.key;
  place.types = {category.key, category.extraType};
  if (place.types.back() != "point_of_interest") place.types.emplace_back("point_of_interest");
  place.types.emplace_back("establishment");
  place.name = std::string(kNameWords[(categoryIndex * 5 + static_cast<std::size_t>(index)) % std::size(kNameWords)]) +
               " " + category.noun;
  if (index >= static_cast<int>(std::size(kNameWords))) place.name += " " + std::to_string(index);

  // Twelve places spread from 150 m to 8.5 km, then two between 10 and 14 km.
  const bool far = index >= kPlacesWithinNineKilometres;
  const double distance = far ? 10000.0 + sequence.unit() * 4000.0 : 150.0 + std::sqrt(sequence.unit()) * 8350.0;
  const double bearing = sequence.unit() * 2.0 * std::numbers::pi;
  const double north = distance * std::cos(bearing);
  const double east = distance * std::sin(bearing);
  place.coordinate.latitude = kDemoLocation.latitude + north / kMetresPerDegreeLatitude;
  place.coordinate.longitude =
      kDemoLocation.longitude +
      east / (kMetresPerDegreeLatitude * std::cos(kDemoLocation.latitude * std::numbers::pi / 180.0));

  place.vicinity =
      std::to_string(1 + sequence.below(180)) + " " + kStreets[sequence.below(std::size(kStreets))] + ", London";
  place.placeId = "ChIJ" + opaqueText(sequence, 23);
  place.reference = "CmRa" + opaqueText(sequence, 120);
  if (index % 7 != 6) {
    place.rating = static_cast<double>(30 + sequence.below(21)) / 10.0;
    place.userRatingsTotal = static_cast<int>(3 + sequence.below(2400));
  }
  if (index % 5 != 4) {
    const std::size_t photos = 1 + sequence.below(2);
    for (std::size_t p = 0; p < photos; ++p) place.photoReferences.push_back("CnRt" + opaqueText(sequence, 140));
  }
  if (index % 6 != 5) place.openNow = (sequence.below(4) != 0);
  place.phoneNumber = "020 7946 0" + std::to_string(100 + categoryIndex * 20 + static_cast<std::size_t>(index));
  if (index % 4 != 3) place.website = "https://" + slug(place.name) + ".example/";
  return place;
}

}  // namespace

const std::vector<std::string>& categoryKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const auto& category : kCategories) all.emplace_back(category.key);
    return all;
  }();
  return keys;
}

const std::vector<FixturePlace>& fixturePlaces() {
  static const std::vector<FixturePlace> places = [] {
    std::vector<FixturePlace> all;
    for (std::size_t c = 0; c < std::size(kCategories); ++c) {
      for (int i = 0; i < kPlacesPerCategory; ++i) all.push_back(makePlace(kCategories[c], c, i));
    }
    return all;
  }();
  return places;
}

}  // namespace standin
