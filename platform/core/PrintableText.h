#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` safe to put on a terminal as one line: every control character
// (C0, DEL, and C1 written as UTF-8) becomes a visible escape ("\n", "\t",
// "\x1b", "\u009b"); other text, UTF-8 letters included, stays as it is. Texts from files and peers
// go through this before they reach the console or standard error, so
// they can neither forge lines nor drive the terminal.
std::string printableText(std::string_view text);

}  // namespace platform
