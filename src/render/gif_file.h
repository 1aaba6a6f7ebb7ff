// The whole construction as an animated GIF: stages 1 to N, one frame
// each, held as long as the viewer holds them, looping.
//
// Errors: throws a failure (failure.h).
#pragma once

#include "draw/stroke.h"

#include <cstdint>
#include <string>
#include <vector>

#include "render/frame.h"

struct GifFileType;

constexpr int first_stage_delay_cs = 100;  // the viewer shows depth 1 for a second
constexpr int stage_delay_cs = 50;         // and every later stage for half;
constexpr int last_stage_delay_cs = 300;   // the finished curve, which the viewer
                                           //   keeps until a key is pressed

// How long the frame of `stage` is held in a construction of stages 1 to
// `last`, hundredths of a second.
constexpr int stage_delay_of(int stage, int last)
{
    return stage == last ? last_stage_delay_cs : stage <= 1 ? first_stage_delay_cs : stage_delay_cs;
}

// Draws stages 1 .. depth of c into a looping GIF at `path`, the last
// frame held longest; depth 0 gives one frame, the base line, in
// colour_table(col), entry 0 transparent where col is. Throws a failure.
void write_construction_gif(const std::string& path, const curve& c, int depth, const colouring& col = {},
                            const stroke& line = {});

// An animated GIF of width x height pixels being written, looping. Frames
// are pictures of that size; their bytes index `table`, colour_table of
// the colours, whose entry 0 is transparent if `transparent`.
class gif_writer {
public:
    gif_writer(const std::string& path, int width, int height, const std::vector<rgb>& table,
               bool transparent = false);  // throws a failure
    ~gif_writer();
    gif_writer(const gif_writer&) = delete;
    gif_writer& operator=(const gif_writer&) = delete;

    void put_frame(const picture& pic, int delay_cs);
    void close();  // finishes the file; throws an I/O failure

private:
    GifFileType* gif_;
    int width_, height_;
    bool transparent_;
};
