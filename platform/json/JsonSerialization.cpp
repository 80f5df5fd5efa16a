#include "platform/json/JsonSerialization.h"

#include <optional>
#include <string>

namespace platform {

namespace {

using Json = nlohmann::json;

// Builds the value as the library's own reader does, but stops at the first
// syntax error, out-of-range number or level beyond the depth limit, and
// remembers where, without any text of the data.
class LimitedReader {
 public:
  explicit LimitedReader(Json& root) : builder_(root, /*allow_exceptions=*/false) {}

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return builder_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return builder_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return builder_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return builder_.string(value); }
  bool binary(Json::binary_t& value) { return builder_.binary(value); }
  bool start_object(std::size_t elements) { return enter() && builder_.start_object(elements); }
  bool key(Json::string_t& value) { return builder_.key(value); }
  bool end_object() {
    --depth_;
    return builder_.end_object();
  }
  bool start_array(std::size_t elements) { return enter() && builder_.start_array(elements); }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& /*token*/, const nlohmann::detail::exception& /*error*/) {
    faultAt_ = position;
    return false;
  }

  // Byte offset of a syntax fault; absent when the data was too deep.
  std::optional<std::size_t> faultAt() const { return tooDeep_ ? std::nullopt : std::optional(faultAt_); }

 private:
  bool enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> builder_;
  std::size_t depth_ = 0;
  std::size_t faultAt_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

Result<nlohmann::json> parseJson(std::string_view data) {
  Json value;
  LimitedReader reader(value);
  if (!Json::sax_parse(data, &reader)) {
    Error error{kJsonErrorDomain,
                3840,
                {{Error::kDescriptionKey, "The data couldn't be read because it isn't in the correct format."},
                 {"length", std::to_string(data.size())}}};
    if (const auto at = reader.faultAt()) error.userInfo["byte"] = std::to_string(*at);
    return error;
  }
  return value;
}

std::string jsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
