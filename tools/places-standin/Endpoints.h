#pragma once

#include <memory>
#include <string>

#include "tools/places-standin/Pause.h"
#include "tools/places-standin/Scenarios.h"

namespace httplib {
class Server;
}

namespace standin {

// What every endpoint registration needs to know of the running stand-in.
struct ServiceContext {
  std::string apiKey;  // the key requests must carry
  Scenarios scenarios;
  std::shared_ptr<Pause> pause;  // slow answers wait on it
};

// Each registers the GET handlers of one part of the service on `server`.
//   /maps/api/place/nearbysearch/json?location=LAT,LNG&radius=M&sensor=true&types=KEY&key=K
//   /maps/api/place/details/json?reference=R&sensor=true&key=K
void addPlacesEndpoints(httplib::Server& server, const ServiceContext& context);
//   /maps/api/place/photo?maxwidth=W&photoreference=R&sensor=false&key=K  -> 302 to
//   /pictures/ID/W.jpg
void addPhotoEndpoints(httplib::Server& server, const ServiceContext& context);
//   /route/v1/driving/LNG,LAT;LNG,LAT?overview=full&geometries=polyline&alternatives=false
void addRouteEndpoint(httplib::Server& server, const ServiceContext& context);

}  // namespace standin
