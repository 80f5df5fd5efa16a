#pragma once

#include <string>

namespace platform {

// The standard text of a 64-bit double: the shortest digits that read back
// to the same value, with ".0" on whole numbers ("5.0", "-0.12",
// "51.50998"), exponent form below 1e-4 and from 1e16 on ("1e-05",
// "1.5e+16"), and "nan", "inf", "-inf".
std::string doubleText(double value);

}  // namespace platform
