#include "app/places/KeyRedaction.h"

namespace app {

std::string withoutKey(std::string text, std::string_view key) {
  if (key.empty()) return text;
  // A removal can join a new occurrence only across the cut, so the search
  // goes on from one key length before it.
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at >= key.size() ? at - key.size() + 1 : 0)) {
    text.erase(at, key.size());
  }
  return text;
}

std::string withoutKeyValue(std::string text, std::string_view key) {
  static constexpr std::string_view kParameter = "key=";
  static constexpr std::string_view kValueEnd = "&#\"' ,}\n\t";
  for (std::size_t at = text.find(kParameter); at != std::string::npos; at = text.find(kParameter, at + 1)) {
    if (at == 0 || (text[at - 1] != '?' && text[at - 1] != '&')) continue;
    const std::size_t valueStart = at + kParameter.size();
    std::size_t valueEnd = text.find_first_of(kValueEnd, valueStart);
    if (valueEnd == std::string::npos) valueEnd = text.size();
    text.erase(valueStart, valueEnd - valueStart);
  }
  return withoutKey(std::move(text), key);
}

nlohmann::json withoutKey(const nlohmann::json& value, std::string_view key) {
  if (value.is_string()) return withoutKey(value.get<std::string>(), key);
  if (value.is_array()) {
    auto result = nlohmann::json::array();
    for (const auto& element : value) result.push_back(withoutKey(element, key));
    return result;
  }
  if (value.is_object()) {
    auto result = nlohmann::json::object();
    for (const auto& [name, member] : value.items()) result[withoutKey(name, key)] = withoutKey(member, key);
    return result;
  }
  return value;
}

}  // namespace app
