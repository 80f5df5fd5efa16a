/*
 * Turns bytes into a JSON value, reporting failure as an error rather than an exception, and turns
 * values back into compact text.
 */
#include "platform/net/JsonSerialization.h"

#include <string>

namespace platform {

Result<nlohmann::json> parseJson(std::string_view data) {
  // With exceptions off, bad input gives a discarded value, which the next line checks.
  nlohmann::json value = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return Error{kJsonErrorDomain,
                 3840,
                 {{Error::kDescriptionKey, "The data couldn't be read because it isn't in the correct format."},
                  {"length", std::to_string(data.size())}}};
  }
  return value;
}

std::string jsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
