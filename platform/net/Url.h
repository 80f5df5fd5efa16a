#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An absolute http or https URL whose text is well formed: every character is
// one a URL may carry unescaped, and every "%" starts a two-digit escape.
class Url {
 public:
  // The URL of `text`, or absent when the text is not such a URL.
  static std::optional<Url> parse(std::string_view text);

  const std::string& text() const { return text_; }

 private:
  explicit Url(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace platform
