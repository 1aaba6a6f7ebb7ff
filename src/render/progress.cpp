#include "render/progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using clock_type = std::chrono::steady_clock;

bool showing;        // standard error is a terminal and the job is long
double total;        // leaves of the whole job, or its frames
double done;         // leaves walked so far, or frames done
int shown = -1;      // percentage last printed; -1: nothing on the line yet
std::size_t width;   // characters of the longest line printed

// Frames or rows: what is counted ("frame", "row"; none: leaves), whether
// the line shows how many a second ("fps"), when the job began and when
// the line was last printed.
const char* unit = nullptr;
const char* rate_unit = nullptr;
clock_type::time_point started, printed;

void print(const std::string& line)
{
    width = std::max(width, line.size());
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
}

std::string count_line(double seconds)
{
    char line[128];
    const double rate = seconds > 0 ? done / seconds : 0;
    const long left = rate > 0 ? static_cast<long>((total - done) / rate + 0.5) : -1;
    std::snprintf(line, sizeof line, "koch-render: %s %.0f/%.0f, ", unit, done, total);
    std::string text = line;
    if (rate_unit) {
        std::snprintf(line, sizeof line, "%.1f %s, ", rate, rate_unit);
        text += line;
    }
    if (left >= 60)
        std::snprintf(line, sizeof line, "%ld min %02ld s left", left / 60, left % 60);
    else if (left >= 0)
        std::snprintf(line, sizeof line, "%ld s left", left);
    else
        std::snprintf(line, sizeof line, "time left unknown");
    return text + line;
}

// Starts a count of `count` units, shown as time goes.
void count_begin(const char* what, const char* rate_what, int count)
{
    total = count;
    done = 0;
    shown = -1;
    unit = what;
    rate_unit = rate_what;
    started = printed = clock_type::now();
    showing = isatty(STDERR_FILENO);
}

void count_add(int count)
{
    done += count;
    if (!showing || !unit)
        return;
    // A few times a second, and the last one always.
    const clock_type::time_point now = clock_type::now();
    if (done < total && now - printed < std::chrono::milliseconds(250))
        return;
    printed = now;
    shown = 0;
    print(count_line(std::chrono::duration<double>(now - started).count()));
}

}  // namespace

void progress_begin(double leaves)
{
    total = leaves;
    done = 0;
    shown = -1;
    unit = nullptr;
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
    print("koch-render: " + std::to_string(percent) + "%");
}

void progress_frames_begin(int frames)
{
    count_begin("frame", "fps", frames);
}

void progress_frames_add(int frames)
{
    count_add(frames);
}

void progress_rows_begin(int rows)
{
    count_begin("row", nullptr, rows);
}

void progress_rows_add(int rows)
{
    count_add(rows);
}

void progress_end()
{
    if (showing && shown >= 0)
        std::fprintf(stderr, "\r%s\r", std::string(width, ' ').c_str());
    showing = false;
    shown = -1;
    width = 0;
}
