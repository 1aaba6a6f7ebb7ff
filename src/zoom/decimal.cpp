#include "zoom/decimal.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zoom {

namespace {

// Decimal text to the nearest double, 0 when out of range. strtod, not
// std::from_chars: the standard library of the WebAssembly build has
// from_chars for integers only.
double read_double(const std::string& text)
{
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    return errno == ERANGE ? 0 : v;
}

using boost::multiprecision::cpp_int;

bool digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string read_decimal(const std::string& text, decimal& d)
{
    if (text.size() > decimal_text_max)
        return "is longer than " + std::to_string(decimal_text_max) + " characters";
    d = decimal{};
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        d.neg = text[i++] == '-';
    std::string mantissa;
    long point = 0;  // digits after the decimal point
    while (i < text.size() && digit(text[i]))
        mantissa += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && digit(text[i])) {
            mantissa += text[i++];
            ++point;
        }
    }
    if (mantissa.empty())
        return "is not a decimal number";
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            eneg = text[i++] == '-';
        if (i == text.size() || !digit(text[i]))
            return "is not a decimal number";
        while (i < text.size() && digit(text[i])) {
            if (exponent < 100000)  // beyond any limit; stop growing
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (eneg)
            exponent = -exponent;
    }
    if (i != text.size())
        return "is not a decimal number";
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) {  // zero, whatever its exponent
        d.neg = false;
        return "";
    }
    std::size_t last = mantissa.find_last_not_of('0');
    d.digits = mantissa.substr(first, last + 1 - first);
    d.exp10 = exponent - point + static_cast<long>(mantissa.size() - 1 - last);
    return "";
}

double magnitude10(const decimal& d)
{
    if (d.digits.empty())
        return -1e9;
    const double lead = read_double(d.digits.substr(0, 15));
    const long used = static_cast<long>(std::min<std::size_t>(d.digits.size(), 15));
    return std::log10(lead) + static_cast<double>(d.exp10 + static_cast<long>(d.digits.size()) - used);
}

double to_double(const decimal& d)
{
    if (d.digits.empty())
        return 0;
    const std::string text = d.digits + "e" + std::to_string(d.exp10);
    const double v = read_double(text);
    return d.neg ? -v : v;
}

bool to_fixed(const decimal& d, int scale_exp, fixed& out)
{
    out = fixed{};
    if (d.digits.empty())
        return true;
    // log2 |d| - scale_exp must stay below 68
    if ((magnitude10(d) - 0.5) * 3.3219280948873623 - scale_exp > 68)
        return false;
    // Far below the last fixed bit: zero, and no huge power of ten.
    if ((magnitude10(d) + 1) * 3.3219280948873623 - scale_exp < -fixed_fraction_bits - 8)
        return true;
    cpp_int n(d.digits);
    const long shift = fixed_fraction_bits - scale_exp;  // bits of the result below the unit
    cpp_int num = n, den = 1;
    if (d.exp10 >= 0)
        num *= boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(d.exp10));
    else
        den = boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(-d.exp10));
    if (shift >= 0)
        num <<= static_cast<unsigned>(shift);
    else
        den <<= static_cast<unsigned>(-shift);
    cpp_int q = (2 * num + den) / (2 * den);  // rounded half up
    if (q != 0 && msb(q) >= 64 * fixed_limbs - 3)
        return false;
    fixed mag;
    for (int i = 0; i < fixed_limbs; ++i) {
        mag.w[i] = static_cast<std::uint64_t>(q & cpp_int(~std::uint64_t{0}));
        q >>= 64;
    }
    out = d.neg ? fixed{} - mag : mag;
    return true;
}

}  // namespace zoom
