#pragma once

#include <string>
#include <string_view>

#include "app/places/PlacesLoader.h"

namespace fuzzing {

// The key the fuzzed runs use; no console line may ever carry it.
inline constexpr const char* kKey = "FuzzKey_0123456789abcdefghijklmnopqrstu";

// A loader whose one session answers status 200 with `body` at once, on the
// calling thread, after fixing the run's settings with kKey.
app::PlacesLoader loaderAnswering(const std::string& body);

// Stops the run when a console line captured since the last call carries the key.
void checkConsole();

}  // namespace fuzzing
