/*
 * Reads typed properties from one JSON item of an interface file. Each decode call returns nothing
 * when the key is absent. When the value has the wrong form, it records an error and also returns
 * nothing, so callers can simply skip unset properties. Only the first error is kept. Every key
 * looked up is marked as read, so unreadKeys can later report properties nobody asked for,
 * excluding the structural keys the caller names.
 */
#include "platform/ui/Decoder.h"

#include <nlohmann/json.hpp>

namespace platform {

Decoder::Decoder(const nlohmann::json& item, std::string fileName, std::string itemName)
    : item_(item), fileName_(std::move(fileName)), itemName_(std::move(itemName)) {}

bool Decoder::contains(const std::string& key) const {
  // An item that is not a JSON object has no keys.
  return item_.is_object() && item_.contains(key);
}

const nlohmann::json* Decoder::find(const std::string& key) {
  if (!contains(key)) return nullptr;
  // A key is marked as read even if its value later turns out to have the wrong form, so it is
  // reported once as an error and not again as unread.
  read_.insert(key);
  return &item_.at(key);
}

void Decoder::fail(const std::string& key, const std::string& problem) {
  // Only the first failure is kept; later ones are dropped.
  if (!error_) error_ = "property '" + key + "': " + problem;
}

template <typename T>
std::optional<T> Decoder::scalar(const std::string& key, bool (nlohmann::json::*hasForm)() const noexcept,
                                 const char* expected) {
  const auto* value = find(key);
  if (value == nullptr) return std::nullopt;
  // The form is checked before get, so get is never asked for a type the value does not hold.
  if (!(value->*hasForm)()) {
    fail(key, expected);
    return std::nullopt;
  }
  return value->get<T>();
}

std::optional<std::string> Decoder::decodeString(const std::string& key) {
  return scalar<std::string>(key, &nlohmann::json::is_string, "expected a text");
}

std::optional<double> Decoder::decodeDouble(const std::string& key) {
  return scalar<double>(key, &nlohmann::json::is_number, "expected a number");
}

std::optional<int> Decoder::decodeInt(const std::string& key) {
  // Only JSON integers pass, so 2.0 is rejected as not a whole number. decodeDouble accepts both
  // integers and fractions.
  return scalar<int>(key, &nlohmann::json::is_number_integer, "expected a whole number");
}

std::optional<bool> Decoder::decodeBool(const std::string& key) {
  return scalar<bool>(key, &nlohmann::json::is_boolean, "expected true or false");
}

std::optional<std::vector<double>> Decoder::numbers(const std::string& key, std::size_t count) {
  const auto* value = find(key);
  if (value == nullptr) return std::nullopt;
  // The array length must match exactly; for example, three numbers given for a size fail.
  if (!value->is_array() || value->size() != count) {
    fail(key, "expected " + std::to_string(count) + " numbers");
    return std::nullopt;
  }
  std::vector<double> result;
  for (const auto& element : *value) {
    if (!element.is_number()) {
      fail(key, "expected " + std::to_string(count) + " numbers");
      return std::nullopt;
    }
    result.push_back(element.get<double>());
  }
  return result;
}

std::optional<Rect> Decoder::decodeRect(const std::string& key) {
  auto n = numbers(key, 4);
  if (!n) return std::nullopt;
  // The four numbers are x, y, width and height, in that order.
  return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Size> Decoder::decodeSize(const std::string& key) {
  auto n = numbers(key, 2);
  if (!n) return std::nullopt;
  return Size{(*n)[0], (*n)[1]};
}

std::optional<EdgeInsets> Decoder::decodeInsets(const std::string& key) {
  auto n = numbers(key, 4);
  if (!n) return std::nullopt;
  return EdgeInsets{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::optional<Color> Decoder::decodeColor(const std::string& key) {
  const auto* value = find(key);
  if (value == nullptr) return std::nullopt;
  auto allNumbers = [](const nlohmann::json& array) {
    return std::all_of(array.begin(), array.end(), [](const nlohmann::json& v) { return v.is_number(); });
  };
  // Accepts a colour name, an array of three or four fractions (alpha defaults to 1), or
  // {"rgb255": [r, g, b]} with an optional alpha. An unknown name falls through to the failure
  // below.
  if (value->is_string()) {
    static const std::pair<const char*, Color> kNamed[] = {
        {"black", Color::blackColor()}, {"white", Color::whiteColor()}, {"red", Color::redColor()},
        {"blue", Color::blueColor()},   {"gray", Color::grayColor()},   {"clear", Color::clearColor()}};
    for (const auto& [name, color] : kNamed) {
      if (*value == name) return color;
    }
  } else if (value->is_array() && (value->size() == 3 || value->size() == 4) && allNumbers(*value)) {
    double alpha = value->size() == 4 ? (*value)[3].get<double>() : 1.0;
    return Color{(*value)[0].get<double>(), (*value)[1].get<double>(), (*value)[2].get<double>(), alpha};
  } else if (value->is_object() && value->contains("rgb255")) {
    const auto& rgb = value->at("rgb255");
    const auto alpha = value->value("alpha", nlohmann::json(1.0));
    if (rgb.is_array() && rgb.size() == 3 && allNumbers(rgb) && alpha.is_number()) {
      // For example, {"rgb255": [255, 0, 0]} gives red 1, green 0, blue 0, alpha 1.
      return Color::fromBytes(rgb[0].get<int>(), rgb[1].get<int>(), rgb[2].get<int>(), alpha.get<double>());
    }
  }
  fail(key, "expected a colour");
  return std::nullopt;
}

std::optional<Font> Decoder::decodeFont(const std::string& key) {
  const auto* value = find(key);
  if (value == nullptr) return std::nullopt;
  // size must be a number; bold is optional and defaults to false, but a non-boolean bold fails.
  if (value->is_object() && value->contains("size") && value->at("size").is_number()) {
    const auto bold = value->value("bold", nlohmann::json(false));
    if (bold.is_boolean()) {
      double size = value->at("size").get<double>();
      return bold.get<bool>() ? Font::boldSystemFont(size) : Font::systemFont(size);
    }
  }
  fail(key, "expected a font {\"size\": points, \"bold\": true or false}");
  return std::nullopt;
}

std::optional<ImageRef> Decoder::decodeImage(const std::string& key) {
  auto name = decodeString(key);
  if (!name) return std::nullopt;
  auto image = Image::named(*name);
  // A name with no matching image returns nothing without recording an error; a non-text value has
  // already failed in decodeString.
  if (!image) return std::nullopt;
  return image;
}

// Returns the zero-based position of the text in names. With {"custom", "system"}, "system" gives
// 1, and an unknown text fails with "expected one of custom, system".
std::optional<int> Decoder::decodeEnum(const std::string& key, std::initializer_list<const char*> names) {
  auto name = decodeString(key);
  if (!name) return std::nullopt;
  int index = 0;
  std::string choices;
  for (const char* candidate : names) {
    if (*name == candidate) return index;
    choices += (index++ == 0 ? "" : ", ") + std::string(candidate);
  }
  fail(key, "expected one of " + choices);
  return std::nullopt;
}

std::set<std::string> Decoder::unreadKeys(const std::set<std::string>& structural) const {
  std::set<std::string> unread;
  // A non-object item has no keys to report.
  if (!item_.is_object()) return unread;
  for (const auto& [key, value] : item_.items()) {
    if (read_.count(key) == 0 && structural.count(key) == 0) unread.insert(key);
  }
  return unread;
}

}  // namespace platform
