#include "tools/places-standin/FixturePlaces.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>

namespace standin {

namespace {

constexpr int kPlacesPerCategory = 14;
constexpr int kPlacesWithinNineKilometres = 12;
constexpr double kMetresPerDegreeLatitude = 111320.0;

// Nearest places, within the map's start view (zoom 15 shows about 550 m
// each side of the centre): their distances in metres, before up to 80 m more.
constexpr double kStartViewDistances[] = {150.0, 280.0, 400.0};
constexpr int kPlacesInStartView = static_cast<int>(std::size(kStartViewDistances));
// The cluster: distances in metres (each within 10 % either way), its
// bearing and how far either side of it a place may stand (degrees).
constexpr double kClusterDistances[] = {350.0, 700.0, 1200.0, 2000.0, 3300.0, 5200.0};
constexpr int kPlacesInCluster = static_cast<int>(std::size(kClusterDistances));
constexpr double kClusterBearing = 0.0;
constexpr double kClusterSpread = 3.0;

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

// First words of the names: some with letters beyond ASCII, apostrophes and
// ampersands, as real names have them.
const char* const kNameWords[] = {"Regent",     "Zoë's",  "Jermyn & Sons", "Crêpe",     "Haymarket", "Ångström",
                                  "O'Malley's", "Soho",   "Brontë & Co",   "Mayfair",   "Łucja's",   "Strand",
                                  "Niño",       "Covent", "Søren & Ida",   "Marylebone"};

struct CategoryNaming {
  const char* key;
  const char* noun;
};

const CategoryNaming kCategories[] = {
    {"cafe", "Café"},
    {"hospital", "Hospital"},
    {"supermarket", "Grocer"},
    {"school", "School"},
    {"amusement_park", "Fun Fair"},
    {"bank", "Bank"},
    {"pharmacy", "Pharmacy"},
    {"restaurant", "Kitchen"},
    {"bicycle_store", "Cycles"},
    {"bus_station", "Bus Station"},
    {"car_rental", "Car Hire"},
    {"gas_station", "Filling Station"},
};

std::string slug(const std::string& name) {
  std::string text;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) {
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!text.empty() && text.back() != '-') {
      text += '-';
    }
  }
  while (!text.empty() && text.back() == '-') text.pop_back();
  return text;
}

// A rating of every kind by turns: fractions, whole numbers, none, and
// values outside 0 … 5.
nlohmann::json ratingFor(int index, Sequence& sequence) {
  switch (index % 7) {
    case 1:
      return 4;
    case 2:
      return nullptr;
    case 3:
      return 6.5;
    case 5:
      return -1;
    default:
      return static_cast<double>(20 + sequence.below(31)) / 10.0;
  }
}

// Counts likewise: whole numbers, none, fractions, negative, and one beyond
// what 64 bits hold.
nlohmann::json ratingsTotalFor(int index, Sequence& sequence) {
  const auto count = static_cast<int>(3 + sequence.below(2400));
  switch (index % 6) {
    case 1:
      return nullptr;
    case 2:
      return count + 0.7;
    case 4:
      return -4;
    case 5:
      return index == 5 ? nlohmann::json(1e20) : nlohmann::json(count);
    default:
      return count;
  }
}

// Where a place lies from kDemoLocation, in metres and radians from north.
// The first places of a category lie within the map's start view, so the
// first map shows markers; the next ones stand within 3 degrees of north,
// from a few hundred metres to several kilometres away, so an
// AR view facing north stacks their labels by distance; the rest of the
// twelve spread round up to 8.5 km, and the last two lie beyond 9 km.
std::pair<double, double> offsetFromDemoLocation(std::size_t categoryIndex, int index, Sequence& sequence) {
  constexpr double kDegree = std::numbers::pi / 180.0;
  const double turn = static_cast<double>(categoryIndex) * 29.0;  // degrees: categories differ
  if (index < kPlacesInStartView) {
    const double distance = kStartViewDistances[index] + sequence.unit() * 80.0;
    return {distance, (turn + 120.0 * index + sequence.unit() * 40.0) * kDegree};
  }
  if (index < kPlacesInStartView + kPlacesInCluster) {
    const double distance = kClusterDistances[index - kPlacesInStartView] * (0.9 + sequence.unit() * 0.2);
    return {distance, (kClusterBearing + (sequence.unit() - 0.5) * 2.0 * kClusterSpread) * kDegree};
  }
  const bool far = index >= kPlacesWithinNineKilometres;
  const double distance = far ? 10000.0 + sequence.unit() * 4000.0 : 150.0 + std::sqrt(sequence.unit()) * 8350.0;
  return {distance, sequence.unit() * 2.0 * std::numbers::pi};
}

FixturePlace makePlace(const CategoryNaming& category, std::size_t categoryIndex, int index) {
  Sequence sequence(static_cast<std::uint32_t>(categoryIndex * 100 + static_cast<std::size_t>(index) + 1));
  FixturePlace place;
  place.category = category.key;
  place.name = std::string(kNameWords[(categoryIndex * 5 + static_cast<std::size_t>(index)) % std::size(kNameWords)]) +
               " " + category.noun;
  if (index >= static_cast<int>(std::size(kNameWords))) place.name += " " + std::to_string(index);

  const auto [distance, bearing] = offsetFromDemoLocation(categoryIndex, index, sequence);
  const double north = distance * std::cos(bearing);
  const double east = distance * std::sin(bearing);
  place.coordinate.latitude = kDemoLocation.latitude + north / kMetresPerDegreeLatitude;
  place.coordinate.longitude =
      kDemoLocation.longitude +
      east / (kMetresPerDegreeLatitude * std::cos(kDemoLocation.latitude * std::numbers::pi / 180.0));

  place.vicinity =
      std::to_string(1 + sequence.below(180)) + " " + kStreets[sequence.below(std::size(kStreets))] + ", London";
  // "%41" stays literal: a reader that decodes twice finds "A" instead.
  const std::string number = std::to_string(index);
  place.reference = std::string(category.key) + "/" + number + "?q=a&b+c %41#ø";
  place.rating = ratingFor(index, sequence);
  place.userRatingsTotal = ratingsTotalFor(index, sequence);
  if (index % 5 != 4) {
    const int photos = (index % 5 == 0 || index % 5 == 2) ? 2 : 1;
    for (int p = 0; p < photos; ++p) {
      const std::string n = std::to_string(p);
      place.photos.push_back({std::string(category.key) + "/" + number + "/photo " + n + "?x=1&y=2+%7E#ü",
                              "p" + std::to_string(categoryIndex) + "x" + number + "x" + n});
    }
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

const FixturePlace* placeWithReference(const std::string& reference) {
  static const auto index = [] {
    std::map<std::string, const FixturePlace*> byReference;
    for (const auto& place : fixturePlaces()) byReference.emplace(place.reference, &place);
    return byReference;
  }();
  const auto found = index.find(reference);
  return found == index.end() ? nullptr : found->second;
}

namespace {

// Photos by reference and by picture id.
struct PhotoIndex {
  std::map<std::string, const FixturePhoto*> byReference;
  std::map<std::string, const FixturePhoto*> byPicture;
};

const PhotoIndex& photoIndex() {
  static const PhotoIndex index = [] {
    PhotoIndex all;
    for (const auto& place : fixturePlaces()) {
      for (const auto& photo : place.photos) {
        all.byReference.emplace(photo.reference, &photo);
        all.byPicture.emplace(photo.pictureId, &photo);
      }
    }
    return all;
  }();
  return index;
}

const FixturePhoto* lookUp(const std::map<std::string, const FixturePhoto*>& map, const std::string& name) {
  const auto found = map.find(name);
  return found == map.end() ? nullptr : found->second;
}

}  // namespace

const FixturePhoto* photoWithReference(const std::string& reference) {
  return lookUp(photoIndex().byReference, reference);
}

const FixturePhoto* photoWithPictureId(const std::string& pictureId) {
  return lookUp(photoIndex().byPicture, pictureId);
}

}  // namespace standin
