// Photos as a photo service commonly serves them: the request, which carries
// the key, is answered with a redirect to the picture's own path, which
// carries none.
#include <httplib.h>

#include <string>

#include "tools/places-standin/Endpoints.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PhotoPicture.h"
#include "tools/places-standin/QueryText.h"
#include "tools/places-standin/RequestCheck.h"

namespace standin {

namespace {

constexpr const char* kTextType = "text/plain; charset=UTF-8";

// Sets a plain-text answer; the handlers below return its void result so that each refusal ends
// the handler in one statement.
void plain(httplib::Response& response, int status, const char* text) {
  response.status = status;
  response.set_content(text, kTextType);
}

// Plain decimal digits from 1 to kMaximumPhotoWidth.
std::optional<int> width(const std::string& text) {
  const auto value = wholeNumber(text, 1, kMaximumPhotoWidth);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

// Answers a photo request with a 302 to the picture's path; every refusal is plain text, a missing
// or wrong key as 403 and any other mismatch with the listed parameters as 400.
void photo(const ServiceContext& context, const httplib::Request& request, httplib::Response& response) {
  const auto check =
      RequestCheck::of(request, {"maxwidth", "photoreference", "sensor", "key"}, "false", context.apiKey);
  switch (check.outcome) {
    case RequestCheck::Outcome::accepted:
      break;
    case RequestCheck::Outcome::denied:
      return plain(response, 403, "Forbidden: this request carries no valid key.\n");
    case RequestCheck::Outcome::malformed:
    case RequestCheck::Outcome::invalid:
      return plain(response, 400, "Bad request: maxwidth, photoreference, sensor=false and key are expected.\n");
  }
  // Reached only once accepted; the width is then checked on its own, so maxwidth=0 or
  // maxwidth=1601 still gives 400 here.
  const auto maxWidth = width(check.values.at("maxwidth"));
  const std::string& reference = check.values.at("photoreference");
  if (!maxWidth || reference.empty()) {
    return plain(response, 400, "Bad request: maxwidth must be 1 to 1600 and photoreference given.\n");
  }
  const FixturePhoto* found = photoWithReference(reference);
  if (found == nullptr) return plain(response, 404, "No photo has this reference.\n");
  // The slow scenario delays only this redirect; the picture it points to is served at once.
  if (context.scenarios.slowSeconds) context.pause->wait(*context.scenarios.slowSeconds);
  // For pictureId abc and maxwidth 800 this redirects to /pictures/abc/800.jpg.
  response.set_redirect("/pictures/" + found->pictureId + "/" + std::to_string(*maxWidth) + ".jpg", 302);
}

// Serves the JPEG behind a redirect; the route's pattern already limits the id to letters and
// digits and the width to digits, so matches[1] and matches[2] always exist.
void picture(const ServiceContext& context, const httplib::Request& request, httplib::Response& response) {
  const auto size = width(request.matches[2]);
  const FixturePhoto* found = photoWithPictureId(request.matches[1]);
  // target still holds the query string, so any '?', even one with nothing after it, is refused
  // before the lookups are used.
  if (request.target.find('?') != std::string::npos) {
    return plain(response, 400, "Bad request: pictures take no query.\n");
  }
  // An unknown id, a width outside 1 to kMaximumPhotoWidth such as 0 or 9999, and the notFound
  // scenario all give the same 404.
  if (found == nullptr || !size || context.scenarios.picture == Scenarios::Picture::notFound) {
    return plain(response, 404, "No such picture.\n");
  }
  response.status = 200;
  // The notPicture scenario keeps status 200 and the JPEG type but sends HTML, so the body does
  // not match its declared type.
  if (context.scenarios.picture == Scenarios::Picture::notPicture) {
    response.set_content("<html><body>This is not a picture.</body></html>\n", "image/jpeg");
    return;
  }
  response.set_content(photoJpeg(found->pictureId, *size), "image/jpeg");
}

}  // namespace

void addPhotoEndpoints(httplib::Server& server, const ServiceContext& context) {
  server.Get("/maps/api/place/photo", [context](const httplib::Request& request, httplib::Response& response) {
    photo(context, request, response);
  });
  server.Get(
      R"(/pictures/([A-Za-z0-9]+)/([0-9]+)\.jpg)",
      [context](const httplib::Request& request, httplib::Response& response) { picture(context, request, response); });
}

}  // namespace standin
