#pragma once

#include "platform/maps/ApiKeyRegistration.h"

namespace platform {

// The places client that accompanies the map view component; the program
// uses only its key registration.
class PlacesClient : public ApiKeyRegistration<PlacesClient> {};

}  // namespace platform
