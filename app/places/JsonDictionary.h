#pragma once

#include <nlohmann/json.hpp>

namespace app {

// A web-service answer: a string-keyed dictionary of JSON values.
using JsonDictionary = nlohmann::json::object_t;

}  // namespace app
