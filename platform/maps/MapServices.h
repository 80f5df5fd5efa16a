#pragma once

#include "platform/maps/ApiKeyRegistration.h"

namespace platform {

// The map view component's services: its key registration comes before the
// first map view.
class MapServices : public ApiKeyRegistration<MapServices> {};

}  // namespace platform
