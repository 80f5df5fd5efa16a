/*
 * Formats distances in kilometres and builds the AR labels, styling each label and filling its
 * place fields only when the annotation is a Place.
 */
#include "app/screens/PlaceLabel.h"

#include <cstdio>

#include "app/places/Place.h"
#include "app/screens/IsolatedText.h"
#include "app/screens/PanelStyle.h"
#include "app/screens/PlacePhoto.h"
#include "platform/ui/View.h"

namespace app {

std::string distanceText(double metres) {
  // "%.2f" of a huge distance runs to over 300 digits: the text is measured first.
  const double kilometres = metres / 1000.0;
  // With a null buffer and size zero, snprintf returns the length it would write, so the string is
  // sized exactly: 1234 metres gives "1.23 km", seven characters.
  const int length = std::snprintf(nullptr, 0, "%.2f km", kilometres);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.2f km", kilometres);
  return text;
}

std::shared_ptr<AnnotationView> makePlaceLabel(const std::shared_ptr<ar::ARAnnotation>& annotation,
                                               const std::shared_ptr<AnnotationViewDelegate>& delegate) {
  auto owner = platform::View::make<AnnotationView>();
  auto label = owner->loadView();
  if (!label) label = owner;  // the AR view needs a view for every annotation
  label->setAnnotation(annotation);
  label->delegate = delegate;
  stylePanel(*label);
  auto stars = label->ratingView.lock();
  // The display mode is set before the Place check, so labels for other annotations get it too.
  if (stars) stars->setDisplayMode(kRatingDisplayMode);

  // An annotation that is not a Place gets the styled label with its texts, stars and photo left
  // as loaded.
  auto place = std::dynamic_pointer_cast<Place>(annotation);
  if (!place) return label;
  if (auto title = label->lblTitle.lock()) title->setText(isolated(place->placeName));
  if (auto distance = label->lblDistance.lock()) distance->setText(distanceText(place->distanceFromUser()));
  if (stars) stars->setRating(place->rating);
  if (auto photo = label->imagePlace.lock()) showPlacePhoto(*photo, place->imageUrl);
  return label;
}

}  // namespace app
