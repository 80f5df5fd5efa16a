#pragma once

#include <string>
#include <string_view>

namespace app {

// `text` from outside (the places service) as a first-strong isolate:
// U+2068 before it and U+2069 after it, so that direction controls inside it,
// a right-to-left override among them, reorder nothing that stands around it
// in a label. Isolates the text opens are closed before the end, and a
// closing U+2069 it holds without an opening is dropped, so the text can
// neither end the isolate early nor leave it open.
std::string isolated(std::string_view text);

}  // namespace app
