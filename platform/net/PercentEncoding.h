#pragma once

#include <string>
#include <string_view>

namespace platform {

// `value` made safe as one URL query value: every byte but the unreserved
// characters (letters, digits, "-", ".", "_", "~") becomes a "%XX" escape,
// so "&", "=", "#", "+" and spaces cannot split or end the query.
std::string percentEncodedQueryValue(std::string_view value);

}  // namespace platform
