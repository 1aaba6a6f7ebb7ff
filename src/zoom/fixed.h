// Fixed-point numbers for the coarse levels of a view: 512-bit two's
// complement integers read as multiples of 2^-440. A curve is scaled by
// a power of two so that it spans less than 1 unit; the 71 integer bits
// leave room for centres far from it, and the 440 fraction bits carry a
// view down to zoom 1e120 with thousands of levels of rounding to spare.
#pragma once

#include <array>
#include <cstdint>

namespace zoom {

constexpr int fixed_limbs = 8;
constexpr int fixed_fraction_bits = 440;

struct fixed {
    std::array<std::uint64_t, fixed_limbs> w{};  // least significant limb first
};

fixed operator+(const fixed& a, const fixed& b);
fixed operator-(const fixed& a, const fixed& b);

// a * g, rounded toward zero. |a * g| must stay below 2^70.
fixed operator*(const fixed& a, double g);

// The nearest fixed to v, |v| < 2^70; bits below 2^-440 are dropped.
fixed to_fixed(double v);

// v as a double, within one unit in the last place.
double to_double(const fixed& v);

// The fraction of n * v, for v >= 0 and n > 0, n * v < 2^500: worked out
// from the exact product, to within 2^-64. With v a curve parameter t
// carried to 2^-440, frac(n t) holds for n far beyond a double's
// 2^53, up to 2^400 and more.
double fraction_of_product(const fixed& v, double n);

inline bool negative(const fixed& v)
{
    return (v.w[fixed_limbs - 1] >> 63) != 0;
}

}  // namespace zoom
