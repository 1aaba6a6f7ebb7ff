// Where a part of a curve can reach. A part is a segment a -> a + D
// (complex numbers, curve units) in one of the four orientations of
// curve/copies.h; its children are a + P_i D -> a + P_i+1 D with the
// orientation's points P_i, so every stage of the part is the image of
// the same stage of that orientation drawn on the unit segment 0 -> 1
// under z -> a + z D. A disk around that unit curve that holds its
// images under every child map holds every stage; scaled by D it bounds
// the part.
//
// The orientations are one curve C moved by isometries of the unit
// frame: C itself, its mirror image conj(C), its reverse 1 - C and
// 1 - conj(C) (as sets; the reverse runs the other way). A disk about c
// that holds C therefore holds each of them about the image of c, with
// the same radius: conj(c), 1 - c or 1 - conj(c). As a set, C is the
// union of its children phi_j(C), phi_j(z) = P_j + h_j A_j(z) with
// h_j = P_j+1 - P_j and A_j the isometry of segment j's flag. Each
// phi_j is a similarity of ratio |h_j| that may mirror, and
// |phi_j(z) - phi_j(c)| = |h_j| |z - c| whether it mirrors or not. So if
// |phi_j(c) - c| + |h_j| R <= R for every j, phi_j maps the disk into
// itself, and the stages (the base segment 0 -> 1 in the disk, then the
// children's images) and C stay in it: mirrors change nothing in the
// argument, only where phi_j(c) lies.
#pragma once

#include <complex>
#include <vector>

#include "curve/copies.h"

namespace zoom {

using cplx = std::complex<double>;

struct disk_bound {
    cplx center;                 // in the unit segment's frame, for orientation 0
    std::vector<double> radius;  // radius[k]: holds stages 0 .. k below a part
    double limit = 0;            // holds every stage; 0 when the generator does not contract
    int longest = 0;             // index of the longest generator segment
    double ratio = 0;            // its length: the largest contraction factor
};

// The bound for a curve's orientations (2 or more points each), with
// radius[] filled for k = 0 .. depth.
disk_bound bound_of(const copies& k, int depth);

// The disk's centre for a part of orientation o.
cplx center_of(const disk_bound& b, int o);

// Levels that a descent down to the pixel takes below a part `pixels`
// across (2 at least), each level shrinking it by the longest step,
// b.ratio (< 1). make_plan refuses a view that would take more than a
// descent can hold.
double levels_to_pixel(const disk_bound& b, double pixels);

// Whether the generator barely contracts: below a part as wide as the
// picture at zoom 1 (its diagonal, 1000 pixels), the descent to the
// pixel takes more than 24 levels, the longest step being 3/4 of the
// base or more. A frame down to the pixel may then take many seconds.
bool barely_contracts(const disk_bound& b);

}  // namespace zoom
