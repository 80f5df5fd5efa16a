#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace platform {

// Error domain of parseJson().
inline constexpr const char* kJsonErrorDomain = "JSON";

// The JSON value of `data`, of any kind at the top (object, array, string,
// number, boolean or null), or an error when the bytes are not JSON. The
// error's texts never quote the data: it may carry secrets.
Result<nlohmann::json> parseJson(std::string_view data);

// One-line text of `value`. Strings that are not valid UTF-8 are written with
// replacement characters instead of failing.
std::string jsonText(const nlohmann::json& value);

}  // namespace platform
