#include "curve/copies.h"

#include <cmath>
#include <complex>

#include "curve/named.h"

int flag_bits(char letter)
{
    for (const flag_letter& f : flag_letters)
        if (f.letter == letter)
            return f.bits;
    return 0;
}

namespace {

// The generator on the unit segment: the base carried onto 0 -> 1. Left
// as it is when it runs from 0,0 to 1,0 already, or when the curve is
// plain, whose generator is taken as given.
std::vector<std::complex<double>> unit_points(const curve& c)
{
    std::vector<std::complex<double>> u;
    for (const point& q : c.points)
        u.emplace_back(q.x, q.y);
    const std::complex<double> a = u.front(), b = u.back();
    if (is_plain(c) || (a == 0.0 && b == 1.0))
        return u;
    for (auto& z : u)
        z = (z - a) / (b - a);
    u.front() = 0.0;
    u.back() = 1.0;
    return u;
}

// D for the shares: the similarity dimension, or 1 (shares by length)
// when the generator does not contract and has none.
double share_power(const curve& c)
{
    const double d = similarity_dimension(c);
    return std::isnan(d) ? 1 : d;
}

// Lengths to the power d, in proportion, summing to 1.
std::vector<double> shares_of(const std::vector<double>& lengths, double d)
{
    std::vector<double> w;
    double sum = 0;
    for (const double l : lengths) {
        w.push_back(l == 0 ? 0 : std::pow(l, d));
        sum += w.back();
    }
    for (double& x : w)
        x = sum > 0 ? x / sum : 1.0 / static_cast<double>(w.size());
    return w;
}

}  // namespace

std::vector<double> figure_shares(const curve& c)
{
    if (c.initiator.empty())
        return {1};
    std::vector<double> lengths;
    for (std::size_t i = 0; i + 1 < c.initiator.size(); ++i)
        lengths.push_back(std::hypot(c.initiator[i + 1].x - c.initiator[i].x, c.initiator[i + 1].y - c.initiator[i].y));
    return shares_of(lengths, share_power(c));
}

copies copies_of(const curve& c)
{
    const std::vector<std::complex<double>> u = unit_points(c);
    const int n = static_cast<int>(u.size()) - 1;
    copies k;
    k.segments = n;
    std::vector<double> lengths;
    for (int j = 0; j < n; ++j)
        lengths.push_back(std::abs(u[static_cast<std::size_t>(j + 1)] - u[static_cast<std::size_t>(j)]));
    const std::vector<double> w = shares_of(lengths, share_power(c));
    for (int o = 0; o < 4; ++o) {
        const bool mirrored = o & orientation_mirrored, reversed = o & orientation_reversed;
        for (int i = 0; i <= n; ++i) {
            std::complex<double> z = u[static_cast<std::size_t>(reversed ? n - i : i)];
            if (mirrored)
                z = std::conj(z);
            if (reversed)
                z = i == 0 ? 0.0 : i == n ? 1.0 : 1.0 - z;
            k.points[o].push_back({z.real(), z.imag()});
        }
        for (int i = 0; i < n; ++i) {
            const int j = reversed ? n - 1 - i : i;
            const char letter = static_cast<std::size_t>(j) < c.flags.size() ? c.flags[static_cast<std::size_t>(j)] : 'p';
            k.child[o].push_back(static_cast<unsigned char>(o ^ flag_bits(letter)));
            k.offset[o].push_back(i == 0 ? 0 : k.offset[o].back() + k.share[o].back());
            k.share[o].push_back(w[static_cast<std::size_t>(j)]);
            k.middle[o].push_back(k.offset[o].back() + k.share[o].back() / 2);
        }
    }
    return k;
}
