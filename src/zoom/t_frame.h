// What the view engine's fine levels take for the curve's parameter t,
// as a colouring asks. No failures.
#pragma once

#include "curve/palette.h"
#include "zoom/fixed.h"

namespace zoom {

// What the fine levels take for t. By default t itself, in doubles
// from the base segment down: within some 1e-16, enough for the
// palette once along the curve. With `exact`, the coarse levels carry
// t in fixed point as well (to some 2^-430 after thousands of levels)
// and hand the fine levels, which keep their own arithmetic (t0 +
// offset tw, share tw), an interval of palette cycles: frac(N t0) and
// N tw; or for a span, t0 less `origin` (a t that the picture shows)
// and tw, which a picture spreads over the palette once drawn.
struct t_frame {
    bool exact = false;
    double cycles = 1;  // N
    bool span = false;
    fixed origin;
};

// The t_frame of a colouring, its span's origin `origin`.
inline t_frame t_frame_of(const colouring& col, const fixed& origin = {})
{
    return {!col.plain_t(), col.cycles, col.span_view, origin};
}

}  // namespace zoom
