#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ar/ARAnnotation.h"
#include "platform/geo/Location.h"

namespace app {

// One place found by the places web service. The same object is the map
// screen's list entry, its marker's place and, through ARAnnotation, the AR
// view's annotation, so a value written by one holder is seen by all.
//
// Made only by the nearby-search parser, which fills it on the HTTP thread
// before anyone else sees it; from then on it is read and written on the main
// thread only. Of the inherited fields the app sets `location` (the same
// location as `desLocation`) and leaves `title` absent.
class Place : public ar::ARAnnotation {
 public:
  Place() = default;

  // The place's textual description: its name.
  const std::string& description() const { return placeName; }

  std::string reference;    // the service's reference; the details request sends it
  std::string placeName;    // display name
  std::string address;      // short address ("vicinity")
  std::string phoneNumber;  // from the details answer
  std::string website;      // from the details answer
  std::string imageUrl;     // URL of the place's photo
  double rating = 0.0;      // average user rating, stars
  std::int64_t totalUserRating = 0;
  platform::LocationRef curLocation;  // the user's fix when the search was made; may be null
  platform::LocationRef desLocation;  // the place's own position; may be null
  bool openNow = true;                // stays true when the service says nothing
};

}  // namespace app
