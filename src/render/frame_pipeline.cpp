#include "render/frame_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "curve/limits.h"

namespace {

// A frame made ahead: its picture, or why it could not be made.
struct slot {
    bool ready = false;
    picture pic;
    std::exception_ptr error;
};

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
    const int ahead = frames_ahead(workers);  // slot i % ahead holds frame i
    std::vector<slot> slots(ahead);
    std::mutex lock;
    std::condition_variable changed;
    int next_to_make = 0, next_to_use = 0;
    bool stop = false;

    const auto work = [&] {
        for (;;) {
            int i;
            {
                std::unique_lock held(lock);
                changed.wait(held, [&] { return stop || next_to_make >= count || next_to_make < next_to_use + ahead; });
                if (stop || next_to_make >= count)
                    return;
                i = next_to_make++;
            }
            slot made;
            try {
                made.pic = make(i);
            } catch (...) {
                made.error = std::current_exception();
            }
            made.ready = true;
            {
                std::lock_guard held(lock);
                slots[i % ahead] = std::move(made);
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> threads;
    const auto finish = [&] {
        {
            std::lock_guard held(lock);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads)
            t.join();
    };
    try {
        for (int w = 0; w < workers; ++w)
            threads.emplace_back(work);
        while (next_to_use < count) {
            slot got;
            {
                std::unique_lock held(lock);
                changed.wait(held, [&] { return slots[next_to_use % ahead].ready; });
                got = std::move(slots[next_to_use % ahead]);
                slots[next_to_use % ahead] = slot{};
            }
            if (got.error)
                std::rethrow_exception(got.error);
            use(next_to_use, got.pic);
            {
                std::lock_guard held(lock);
                ++next_to_use;
            }
            changed.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
