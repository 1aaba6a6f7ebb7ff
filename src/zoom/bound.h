// Where a part of a curve can reach. A part is a segment a -> a + D
// (complex numbers, curve units); its children are a + g_i D -> a + g_i+1 D
// with the generator points g_i, so every stage of the part is the image
// of the same stage drawn on the unit segment 0 -> 1 under z -> a + z D.
// A disk around that unit curve that holds its images under every child
// map holds every stage; scaled by D it bounds the part.
#pragma once

#include <complex>
#include <vector>

namespace zoom {

using cplx = std::complex<double>;

struct disk_bound {
    cplx center;                 // in the unit segment's frame
    std::vector<double> radius;  // radius[k]: holds stages 0 .. k below a part
    double limit = 0;            // holds every stage; 0 when the generator does not contract
    int longest = 0;             // index of the longest generator segment
    double ratio = 0;            // its length: the largest contraction factor
};

// The bound for generator points g (2 or more), with radius[] filled
// for k = 0 .. depth.
disk_bound bound_of(const std::vector<cplx>& g, int depth);

}  // namespace zoom
