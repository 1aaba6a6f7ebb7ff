// The generator as each copy of the curve runs. A copy on a segment
// a -> b is plain, reversed (it runs from its own end to its start, so
// that it still goes from a to b), mirrored across the segment, or both.
// A part of any stage is one of these four orientations; seen from its
// own start to its own end, an orientation is a generator of its own:
// points P_0 = 0 .. P_n = 1 and an orientation for each child.
//
// With C the curve on the unit segment (generator points u_i, base from
// 0 to 1) and n segments, orientation o (bit 1: mirrored, bit 2:
// reversed) has
//   P_k = M(u_k)              children j = k,
//   P_k = 1 - M(u_(n-k))      children j = n - 1 - k when reversed,
// with M complex conjugation when mirrored and the identity otherwise;
// child k's orientation is o XOR the flag of segment j. A reversed part
// lists its children last to first; composing two mirrors undoes them.
//
// Errors: none; it expects a checked curve (curve.h).
#pragma once

#include <array>
#include <vector>

#include "curve/curve.h"

constexpr int orientation_mirrored = 1;
constexpr int orientation_reversed = 2;

// The letter of each way a segment can carry its copy, its orientation
// bits and what it means, in the order that the page's editor turns a
// segment through them: plain, reversed, mirrored, both.
struct flag_letter {
    char letter;
    int bits;
    const char* meaning;
};
inline constexpr flag_letter flag_letters[] = {
    {'p', 0, "plain"},
    {'r', orientation_reversed, "reversed"},
    {'m', orientation_mirrored, "mirrored"},
    {'b', orientation_reversed | orientation_mirrored, "reversed and mirrored"},
};

// The bits of a flag letter (flag_letters); 0 for any other letter.
int flag_bits(char letter);

struct copies {
    int segments = 0;
    std::array<std::vector<point>, 4> points;        // P_0 .. P_n of each orientation
    std::array<std::vector<unsigned char>, 4> child;  // orientation of child k
    // The curve's natural parameter t: child k of a part takes the share
    // r_j^D of the part's interval (D the similarity dimension, r_j its
    // segment's length over the base's), starting `offset` into it.
    // Children come in curve order, so t grows along the curve.
    std::array<std::vector<double>, 4> share, offset;
    std::array<std::vector<double>, 4> middle;  // offset + share / 2: where a leaf's t lies
};

// The four orientations of c's generator. The points are the unit
// generator's, or a plain curve's own points as they are given (the
// same when they run from 0,0 to 1,0). Expects a checked shape.
copies copies_of(const curve& c);

// The shares of [0, 1] that the figure's segments take: their lengths
// to the power D, in proportion; {1} for the base segment alone.
std::vector<double> figure_shares(const curve& c);
