#include "fake_clock.h"

#include "app/clock.h"
#include "gl_double.h"

namespace fake_clock {

duration step = std::chrono::milliseconds(1);
std::vector<reading> readings;

namespace {

// Far from the clock's zero, so that only differences of readings make sense.
constexpr duration origin = std::chrono::hours(1000);

duration next;  // where the next reading falls, after the first

}  // namespace

void reset(duration new_step)
{
    step = new_step;
    readings.clear();
    next = duration::zero();
}

}  // namespace fake_clock

std::chrono::steady_clock::time_point read_clock()
{
    using namespace fake_clock;
    const duration at = next;
    next += step;
    readings.push_back({at, gl_double::calls.size()});
    return std::chrono::steady_clock::time_point(origin + at);
}
