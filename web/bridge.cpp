// What the page's worker calls: a handful of C functions over the same
// curve code as the desktop viewer and koch-render. The caller owns
// every buffer.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "curve/state.h"
#include "render/picture.h"

namespace {

picture stage_pixels;  // the last stage drawn; kept to reuse its memory

}  // namespace

extern "C" {

// Deepest stage of preset k (1 .. 8), or 0 for any other k.
EMSCRIPTEN_KEEPALIVE int koch_preset_depth(int k)
{
    return k >= 1 && k <= 8 ? presets[k - 1].nmax : 0;
}

// Writes stage `depth` of preset k into `out`, 800 x 600 bytes, rows
// from the top, 1 where the curve is: the pixels of `koch-render -p k
// -d depth`. Returns 0, or -1 for a preset or depth out of range.
EMSCRIPTEN_KEEPALIVE int koch_preset_stage(int k, int depth, unsigned char* out)
{
    if (k < 1 || k > 8 || depth < 0 || depth > presets[k - 1].nmax)
        return -1;
    apply_preset(k);
    draw_stage(depth, stage_pixels);
    std::copy(stage_pixels.begin(), stage_pixels.end(), out);
    return 0;
}

}  // extern "C"
