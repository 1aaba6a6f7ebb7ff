// Curves known by name, each a generator with its flags and, for some,
// an initiator: the Koch curve and snowflake, the dragons, the Lévy C
// curve, Gosper's flowsnake, Sierpiński's arrowhead, Hilbert's, Peano's
// and Pólya's curves. Also the similarity dimension of any curve.
//
// Errors: none; a name not known is a null answer.
#pragma once

#include <string>
#include <vector>

#include "curve/curve.h"

struct named_curve {
    std::string name;
    std::string about;  // a few words
    curve c;            // placed at the default; fitted where it is drawn
};

// Every named curve, in the order `--curve list` prints them.
const std::vector<named_curve>& named_curves();

// The curve called `name`, or nullptr.
const named_curve* find_named_curve(const std::string& name);

// The similarity dimension D of c's generator, from Moran's equation
// sum r_i^D = 1 over its segments (r_i: a segment's length over the
// base's). NaN when a segment is as long as the base or longer: then
// the curve does not contract and has no dimension of this kind.
double similarity_dimension(const curve& c);
