// The hold's clock in the viewer: the system's steady clock.
#include "app/clock.h"

std::chrono::steady_clock::time_point read_clock()
{
    return std::chrono::steady_clock::now();
}
