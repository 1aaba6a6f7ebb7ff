// The fixed-point numbers of the coarse levels against Boost's exact
// integers and 700-bit binary floats: conversions, sums, differences and
// products, for values of both signs from 2^-440 to near 2^70.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "zoom/decimal.h"
#include "zoom/fixed.h"

namespace {

using boost::multiprecision::cpp_int;
using big = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<700, boost::multiprecision::digit_base_2>>;

const cpp_int modulus = cpp_int(1) << (64 * zoom::fixed_limbs);

// The fixed number's value times 2^440: its two's complement limbs as an integer.
cpp_int integer_of(const zoom::fixed& f)
{
    cpp_int n = 0;
    for (int i = zoom::fixed_limbs - 1; i >= 0; --i)
        n = (n << 64) + f.w[static_cast<std::size_t>(i)];
    return zoom::negative(f) ? n - modulus : n;
}

zoom::fixed fixed_of(const cpp_int& n)
{
    cpp_int m = n < 0 ? n + modulus : n;
    zoom::fixed f;
    for (int i = 0; i < zoom::fixed_limbs; ++i) {
        f.w[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(m & cpp_int(~std::uint64_t{0}));
        m >>= 64;
    }
    return f;
}

big value_of(const zoom::fixed& f)
{
    return ldexp(big(integer_of(f)), -zoom::fixed_fraction_bits);
}

cpp_int scaled_toward_zero(const big& v)
{
    return static_cast<cpp_int>(trunc(ldexp(v, zoom::fixed_fraction_bits)));
}

cpp_int scaled_nearest(const big& v, int scale_exp)
{
    return static_cast<cpp_int>(round(ldexp(v, zoom::fixed_fraction_bits - scale_exp)));
}

// Decimal texts of both signs, from the last bits of the fraction to
// near the top of the integer part (2^70 is about 1.18e21).
const char* const values[] = {
    "0",
    "0.1",
    "-0.1",
    "1e-130",
    "-1e-132",
    "0.333333",
    "-0.288675",
    "123456789012345678901.25",
    "-500000000000000000000",
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798214808651328230664709384460955",
    "-2.7182818284590452353602874713526624977572470936999595749669676277240766303535475945713821785251664274274663919320030599218174135966",
};

std::vector<zoom::fixed> table()
{
    std::vector<zoom::fixed> t;
    for (const char* v : values)
        t.push_back(fixed_of(scaled_nearest(big(v), 0)));
    return t;
}

// Doubles kept whole by to_fixed, and ones with bits below 2^-440 that it drops.
TEST(Fixed, FromDoubleDropsOnlyBitsBelowTheFraction)
{
    const double cases[] = {0, 1, -1, 0.1, -0.288675, 1e20, -1e20, 0x1p69, -0x1.fffffffffffffp69,
                            1e-100, -1e-100, 0x1p-440, 0x1p-441, 1e-130, -1e-130, 5e-324, 0x1.8p-440};
    for (const double v : cases) {
        SCOPED_TRACE(v);
        const zoom::fixed f = zoom::to_fixed(v);
        EXPECT_EQ(integer_of(f), scaled_toward_zero(big(v)));
        const bool whole = ldexp(big(v), zoom::fixed_fraction_bits) == trunc(ldexp(big(v), zoom::fixed_fraction_bits));
        if (whole) {
            EXPECT_EQ(zoom::to_double(f), v);
        }
    }
}

TEST(Fixed, ToDoubleIsWithinOneUnitInTheLastPlace)
{
    for (const zoom::fixed& f : table()) {
        const double d = zoom::to_double(f);
        SCOPED_TRACE(d);
        const double ulp = std::nextafter(std::fabs(d), HUGE_VAL) - std::fabs(d);
        EXPECT_LE(abs(big(d) - value_of(f)), big(ulp));
    }
}

TEST(Fixed, SumsAndDifferencesAreExact)
{
    const std::vector<zoom::fixed> t = table();
    for (const zoom::fixed& a : t)
        for (const zoom::fixed& b : t) {
            EXPECT_EQ(integer_of(a + b), integer_of(a) + integer_of(b));
            EXPECT_EQ(integer_of(a - b), integer_of(a) - integer_of(b));
        }
}

TEST(Fixed, ProductsWithADoubleRoundTowardZero)
{
    const double factors[] = {0, 1, -1, 0.5, 0.333333, -0.288675, 1e-10, 3.75, -1e-300, 0x1p-60,
                              1.9999999999999998, -0.4330127018922193};
    const big range = ldexp(big(1), 70);
    for (const zoom::fixed& a : table())
        for (const double g : factors) {
            const big exact = value_of(a) * big(g);
            if (abs(exact) >= range)
                continue;
            SCOPED_TRACE(std::to_string(zoom::to_double(a)) + " * " + std::to_string(g));
            EXPECT_EQ(integer_of(a * g), scaled_toward_zero(exact));
        }
}

// Centres are read from decimal text to the nearest fixed, halves away
// from zero, after scaling the curve by 2^-scale_exp; values that would
// not fit well inside the 71 integer bits are refused.
TEST(Fixed, FromDecimalTextRoundsToNearest)
{
    const int scale_exps[] = {0, 1, 5, -3};
    for (const char* v : values)
        for (const int e : scale_exps) {
            SCOPED_TRACE(std::string(v) + " scaled by 2^" + std::to_string(-e));
            zoom::decimal d;
            ASSERT_EQ(zoom::read_decimal(v, d), "");
            zoom::fixed f;
            const big scaled = abs(ldexp(big(v), -e));
            if (scaled >= ldexp(big(1), 70)) {
                EXPECT_FALSE(zoom::to_fixed(d, e, f));  // beyond the integer bits
            } else if (scaled < ldexp(big(1), 68)) {    // well inside them
                ASSERT_TRUE(zoom::to_fixed(d, e, f));
                EXPECT_EQ(integer_of(f), scaled_nearest(big(v), e));
            }
        }
}

}  // namespace
