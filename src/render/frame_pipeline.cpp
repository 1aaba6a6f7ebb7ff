#include "render/frame_pipeline.h"

#include <algorithm>
#include <thread>

#include "curve/limits.h"
#include "zoom/in_order.h"

namespace {

int cores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Frames in flight for `workers` workers: made or being made, up to this
// many from the one being used on, that one among them.
int frames_ahead(int workers)
{
    return 2 * workers;
}

}  // namespace

int frame_workers(int threads, std::size_t frame_bytes)
{
    const int wanted = threads > 0 ? threads : cores();
    const std::size_t frames = frames_in_flight_bytes / std::max<std::size_t>(frame_bytes, 1);
    const std::size_t fit = frames / static_cast<std::size_t>(frames_ahead(1));
    return static_cast<int>(std::clamp<std::size_t>(fit, 1, static_cast<std::size_t>(wanted)));
}

void make_frames_in_order(int count, const std::function<picture(int)>& make,
                          const std::function<void(int, const picture&)>& use, int workers)
{
    if (workers <= 0)
        workers = cores();
    workers = std::min(workers, std::max(count, 1));
    // The frames in flight: the one being used and those made beyond it.
    in_order_on_workers<picture>(count, workers, frames_ahead(workers) - 1, make, use);
}
