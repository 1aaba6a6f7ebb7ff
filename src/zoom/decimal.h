// Decimal text read exactly: the centre of a view keeps every digit it
// is given, the zoom becomes a double.
#pragma once

#include <string>

#include "curve/limits.h"
#include "zoom/fixed.h"

namespace zoom {

// ± digits × 10^exp10, digits without leading or trailing zeros ("" for 0).
struct decimal {
    bool neg = false;
    std::string digits;
    long exp10 = 0;
};

// Reads an optional sign, digits with an optional fraction and an
// optional exponent ("-0.25", "1e-3"). Returns "" or what is wrong.
std::string read_decimal(const std::string& text, decimal& d);

// Roughly log10 |d|; very negative for 0.
double magnitude10(const decimal& d);

double to_double(const decimal& d);

// d × 2^-scale_exp rounded to the nearest fixed; false when it does not
// fit well inside the fixed range (|value| < 2^68).
bool to_fixed(const decimal& d, int scale_exp, fixed& out);

}  // namespace zoom
