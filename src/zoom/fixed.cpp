#include "zoom/fixed.h"

#include <cmath>

namespace zoom {

namespace {

using u128 = unsigned __int128;

fixed negated(const fixed& a)
{
    fixed r;
    std::uint64_t carry = 1;
    for (int i = 0; i < fixed_limbs; ++i) {
        const u128 s = static_cast<u128>(~a.w[i]) + carry;
        r.w[i] = static_cast<std::uint64_t>(s);
        carry = static_cast<std::uint64_t>(s >> 64);
    }
    return r;
}

// Splits a finite, non-zero |v| into m * 2^e with m a 53-bit integer.
void split(double v, std::uint64_t& m, int& e)
{
    int exp = 0;
    const double f = std::frexp(std::fabs(v), &exp);  // f in [0.5, 1)
    m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    e = exp - 53;
}

// Magnitude limbs (one extra at the top) shifted by `shift` bits: right
// when negative, left when positive; bits shifted out are dropped.
fixed shifted(const std::array<std::uint64_t, fixed_limbs + 1>& mag, int shift)
{
    fixed r;
    constexpr int n = fixed_limbs + 1;
    if (shift <= -64 * n || shift >= 64 * fixed_limbs)
        return r;
    const int limbs = (shift >= 0 ? shift : -shift) / 64;
    const int bits = (shift >= 0 ? shift : -shift) % 64;
    for (int i = 0; i < fixed_limbs; ++i) {
        std::uint64_t v = 0;
        if (shift < 0) {
            const int j = i + limbs;
            if (j < n)
                v = mag[j] >> bits;
            if (bits != 0 && j + 1 < n)
                v |= mag[j + 1] << (64 - bits);
        } else {
            const int j = i - limbs;
            if (j >= 0 && j < n)
                v = mag[j] << bits;
            if (bits != 0 && j - 1 >= 0 && j - 1 < n)
                v |= mag[j - 1] >> (64 - bits);
        }
        r.w[i] = v;
    }
    return r;
}

// The 64 bits of a little-endian number `p` from bit `from` up (bits
// below 0 and above the top read as 0).
template <std::size_t N>
std::uint64_t bits_from(const std::array<std::uint64_t, N>& p, int from)
{
    const auto limb = [&p](int i) -> std::uint64_t {
        return i >= 0 && i < static_cast<int>(N) ? p[static_cast<std::size_t>(i)] : 0;
    };
    const int i = from >= 0 ? from / 64 : (from - 63) / 64;
    const int b = from - 64 * i;
    return b == 0 ? limb(i) : (limb(i) >> b) | (limb(i + 1) << (64 - b));
}

}  // namespace

fixed operator+(const fixed& a, const fixed& b)
{
    fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < fixed_limbs; ++i) {
        const u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<std::uint64_t>(s);
        carry = static_cast<std::uint64_t>(s >> 64);
    }
    return r;
}

fixed operator-(const fixed& a, const fixed& b)
{
    fixed r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < fixed_limbs; ++i) {
        const u128 d = static_cast<u128>(a.w[i]) - b.w[i] - borrow;
        r.w[i] = static_cast<std::uint64_t>(d);
        borrow = static_cast<std::uint64_t>(d >> 64) != 0 ? 1 : 0;
    }
    return r;
}

fixed operator*(const fixed& a, double g)
{
    if (g == 0 || !std::isfinite(g))
        return fixed{};
    const bool neg = negative(a) != (g < 0);
    const fixed mag_a = negative(a) ? negated(a) : a;
    std::uint64_t m = 0;
    int e = 0;
    split(g, m, e);
    std::array<std::uint64_t, fixed_limbs + 1> product{};
    std::uint64_t carry = 0;
    for (int i = 0; i < fixed_limbs; ++i) {
        const u128 p = static_cast<u128>(mag_a.w[i]) * m + carry;
        product[i] = static_cast<std::uint64_t>(p);
        carry = static_cast<std::uint64_t>(p >> 64);
    }
    product[fixed_limbs] = carry;
    const fixed r = shifted(product, e);
    return neg ? negated(r) : r;
}

double fraction_of_product(const fixed& v, double n)
{
    std::uint64_t m = 0;
    int e = 0;
    split(n, m, e);
    // n v = m V 2^(e - fraction_bits), V the integer of v's limbs: the
    // bits of m V below `point` are the fraction.
    std::array<std::uint64_t, fixed_limbs + 1> product{};
    std::uint64_t carry = 0;
    for (int i = 0; i < fixed_limbs; ++i) {
        const u128 p = static_cast<u128>(v.w[i]) * m + carry;
        product[i] = static_cast<std::uint64_t>(p);
        carry = static_cast<std::uint64_t>(p >> 64);
    }
    product[fixed_limbs] = carry;
    const int point = fixed_fraction_bits - e;
    if (point <= 0)
        return 0;
    const std::uint64_t top = bits_from(product, point - 64);  // the fraction's first 64 bits
    // Rounding to a double can give 1: the fraction is then just below it.
    const double f = std::ldexp(static_cast<double>(top), -64);
    return f < 1 ? f : std::nextafter(1.0, 0.0);
}

fixed to_fixed(double v)
{
    if (v == 0 || !std::isfinite(v))
        return fixed{};
    std::uint64_t m = 0;
    int e = 0;
    split(v, m, e);
    std::array<std::uint64_t, fixed_limbs + 1> mag{};
    mag[0] = m;
    const fixed r = shifted(mag, e + fixed_fraction_bits);
    return v < 0 ? negated(r) : r;
}

double to_double(const fixed& v)
{
    const bool neg = negative(v);
    const fixed mag = neg ? negated(v) : v;
    int top = fixed_limbs - 1;
    while (top > 0 && mag.w[top] == 0)
        --top;
    // The top two limbs hold at least 64 significant bits: enough for a
    // double, whatever lies below.
    double r = std::ldexp(static_cast<double>(mag.w[top]), 64 * top - fixed_fraction_bits);
    if (top > 0)
        r += std::ldexp(static_cast<double>(mag.w[top - 1]), 64 * (top - 1) - fixed_fraction_bits);
    return neg ? -r : r;
}

}  // namespace zoom
