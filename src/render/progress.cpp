#include "render/progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

bool showing;        // standard error is a terminal and the job is long
double total;        // leaves of the whole job
double done;         // leaves walked so far
int shown = -1;      // percentage last printed; -1: nothing on the line yet

}  // namespace

void progress_begin(double leaves)
{
    total = leaves;
    done = 0;
    shown = -1;
    // Jobs of a few million leaves take a fraction of a second: no line.
    showing = leaves > 16.0 * progress_every && isatty(STDERR_FILENO);
}

void progress_add(long leaves)
{
    done += static_cast<double>(leaves);
    if (!showing)
        return;
    const int percent = static_cast<int>(100 * done / total);
    if (percent == shown)
        return;
    shown = percent;
    std::fprintf(stderr, "\rkoch-render: %d%%", percent);
    std::fflush(stderr);
}

void progress_end()
{
    if (showing && shown >= 0)
        std::fprintf(stderr, "\r                 \r");
    showing = false;
    shown = -1;
}
