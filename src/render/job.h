// One run of koch-render: which curve, how deep, where, into which file.
#pragma once

#include <string>
#include <vector>

#include "curve/curve.h"
#include "render/failure.h"
#include "render/numbers.h"
#include "render/output.h"
#include "render/progress.h"

struct job {
    int preset = 1;                      // built-in curve 1 .. 8, unless a generator is given
    std::vector<curve_point> generator;  // own generator points; empty: the preset's
    int depth = -1;                      // stage 0 .. 29; -1: the default
    bool placed = false;                 // origin and scale given, replacing the
    int origin_x = 0;                    //   preset's placement or the fit
    int origin_y = 0;
    double scale = 0;
    std::string output;                  // .png, .gif or .svg; "-": standard output
    std::string format;                  // png, gif or svg; empty: from the output's name

    // A view (any of these given): the picture's size, the curve point at
    // its middle and the magnification, as decimal text, every digit
    // counting; depth `pixel`; a zoom video from `zoom` to `zoom_to`.
    bool sized = false;
    int width = 800, height = 600;
    std::string center_x, center_y;      // empty: the default centre
    std::string zoom;                    // empty: 1
    bool pixel = false;                  // -d pixel
    std::string zoom_to;                 // empty: no zoom video
    int frames = 0;                      // frames of the video, 2 .. 10000
    int threads = 0;                     // threads drawing a view, 1 .. threads_max; 0: every core
};

constexpr int threads_max = 256;

// The job's curve: the preset's generator and placement, or the own
// generator; either placed by --origin and --scale where given. An own
// generator without them is still to be fitted.
curve job_curve(const job& j);

// The deepest stage drawn unless -d says otherwise: the preset's, or
// the own generator's default.
int job_default_depth(const job& j);

// Checks the job, makes and places its curve and writes the file, all
// or nothing. Throws a failure.
void run_job(const job& j);

// Runs write(path) on the output's temporary and puts the file in place,
// all or nothing; an I/O failure is named with the output.
template <class Write>
void write_output(output_file& out, const std::string& target, Write&& write)
{
    try {
        write(out.temp());
    } catch (failure& f) {
        if (f.status == status_io)
            f.message = "cannot write " + output_name(target) + ": " + f.message;
        throw;
    }
    out.commit();
    progress_end();
}
