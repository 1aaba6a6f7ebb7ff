#include "render/frame_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A frame made ahead: its picture, or why it could not be made.
struct slot {
    bool ready = false;
    picture pic;
    std::exception_ptr error;
};

}  // namespace

void make_frames_in_order(int count, const std::function<picture(int)>& make,
                          const std::function<void(int, const picture&)>& use, int workers)
{
    if (workers <= 0)
        workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::min(workers, std::max(count, 1));
    const int ahead = 2 * workers;  // slot i % ahead holds frame i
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
