#pragma once

#include <optional>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform {

// Reads the properties of one item of an interface file for the item's
// constructor. A property that is present but of the wrong form reads as
// absent and records an error; the loader then reports it with the file and
// the item. Properties nobody read are reported as unknown.
//
// Forms: numbers and booleans as JSON; rect [x, y, width, height]; size
// [width, height]; insets [top, left, bottom, right]; colour [r, g, b] or
// [r, g, b, a] in fractions, {"rgb255": [r, g, b], "alpha": a}, or one of
// "black", "white", "red", "blue", "gray", "clear"; font {"size": s,
// "bold": b}; image by resource name.
class Decoder {
 public:
  Decoder(const nlohmann::json& item, std::string fileName, std::string itemName);

  const std::string& fileName() const { return fileName_; }
  const std::string& itemName() const { return itemName_; }

  bool contains(const std::string& key) const;
  std::optional<std::string> decodeString(const std::string& key);
  std::optional<double> decodeDouble(const std::string& key);
  std::optional<int> decodeInt(const std::string& key);
  std::optional<bool> decodeBool(const std::string& key);
  std::optional<Rect> decodeRect(const std::string& key);
  std::optional<Size> decodeSize(const std::string& key);
  std::optional<EdgeInsets> decodeInsets(const std::string& key);
  std::optional<Color> decodeColor(const std::string& key);
  std::optional<Font> decodeFont(const std::string& key);
  // The named image; absent without error when the bundle has no such image.
  std::optional<ImageRef> decodeImage(const std::string& key);
  // One of `names`, returned as its index.
  std::optional<int> decodeEnum(const std::string& key, std::initializer_list<const char*> names);

  // Records an error about `key` (the first one is kept).
  void fail(const std::string& key, const std::string& problem);
  const std::optional<std::string>& error() const { return error_; }
  // Keys of the item that no decode call read, less `structural` ones.
  std::set<std::string> unreadKeys(const std::set<std::string>& structural) const;

 private:
  const nlohmann::json* find(const std::string& key);
  // The value at `key` when `hasForm` holds for it; otherwise an error saying
  // what was `expected`.
  template <typename T>
  std::optional<T> scalar(const std::string& key, bool (nlohmann::json::*hasForm)() const noexcept,
                          const char* expected);
  std::optional<std::vector<double>> numbers(const std::string& key, std::size_t count);

  const nlohmann::json& item_;
  std::string fileName_;
  std::string itemName_;
  std::set<std::string> read_;
  std::optional<std::string> error_;
};

}  // namespace platform
