#include "app/places/KeyRedaction.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

// For each prefix of `key`, the length of its longest proper prefix that is
// also its suffix: where a partial match goes on when the next character
// does not fit.
std::vector<std::size_t> borders(std::string_view key) {
  std::vector<std::size_t> result(key.size(), 0);
  for (std::size_t i = 1, matched = 0; i < key.size(); ++i) {
    while (matched > 0 && key[i] != key[matched]) matched = result[matched - 1];
    if (key[i] == key[matched]) ++matched;
    result[i] = matched;
  }
  return result;
}

// How much of `key` is matched after one more character `c`, from `matched`
// (less than the key's length).
std::size_t advance(std::string_view key, const std::vector<std::size_t>& border, std::size_t matched, char c) {
  while (matched > 0 && key[matched] != c) matched = border[matched - 1];
  return key[matched] == c ? matched + 1 : matched;
}

}  // namespace

// One pass, writing over `text` as it reads: what is kept never holds the
// key, because a copy is dropped the moment its last character arrives. After
// a drop, the match in progress is found again from the kept text's last
// key-length characters, which is all a partial match can span; drops are at
// most one per key length read, so the whole stays linear.
std::string withoutKey(std::string text, std::string_view key) {
  if (key.empty() || text.find(key) == std::string::npos) return text;
  const auto border = borders(key);
  std::size_t kept = 0;
  std::size_t matched = 0;
  for (std::size_t read = 0; read < text.size(); ++read) {
    const char c = text[read];
    text[kept++] = c;
    matched = advance(key, border, matched, c);
    if (matched < key.size()) continue;
    kept -= key.size();
    matched = 0;
    for (std::size_t at = kept >= key.size() ? kept - key.size() + 1 : 0; at < kept; ++at) {
      matched = advance(key, border, matched, text[at]);
    }
  }
  text.resize(kept);
  return text;
}

// One pass as well: a value is left out up to the first character that ends
// it, and "key=" counts as a parameter only after "?" or "&" of the kept text.
std::string withoutKeyValue(std::string text, std::string_view key) {
  static constexpr std::string_view kParameter = "key=";
  static constexpr std::string_view kValueEnd = "&#\"' ,}\n\t";
  std::size_t kept = 0;
  std::size_t read = 0;
  while (read < text.size()) {
    const bool parameter = kept > 0 && (text[kept - 1] == '?' || text[kept - 1] == '&') &&
                           std::string_view(text).substr(read, kParameter.size()) == kParameter;
    if (!parameter) {
      text[kept++] = text[read++];
      continue;
    }
    for (const char c : kParameter) text[kept++] = c;
    read += kParameter.size();
    read = std::min(text.find_first_of(kValueEnd, read), text.size());
  }
  text.resize(kept);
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
