// Items made on several threads and used in order: make(i) for i = 0 ..
// n - 1 runs on `threads` threads, at most 2 * threads items ahead of
// the one used; use(i, item) runs on the calling thread, i in turn. An
// exception from make or use stops the threads and goes on to the
// caller (make's from item i when i's turn comes). One thread: make and
// use in turn on the calling thread, no other thread.
#pragma once

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

template <class Item, class Make, class Use>
void in_order(int n, int threads, Make&& make, Use&& use)
{
    if (threads <= 1) {
        for (int i = 0; i < n; ++i)
            use(i, make(i));
        return;
    }
    struct made {
        Item item;
        std::exception_ptr error;
    };
    std::mutex m;
    std::condition_variable changed;
    std::map<int, made> ready;
    int next = 0, used = 0;
    bool stop = false;
    const int ahead = 2 * threads;
    const auto work = [&] {
        for (;;) {
            std::unique_lock lock(m);
            changed.wait(lock, [&] { return stop || next >= n || next < used + ahead; });
            if (stop || next >= n)
                return;
            const int i = next++;
            lock.unlock();
            made r;
            try {
                r.item = make(i);
            } catch (...) {
                r.error = std::current_exception();
            }
            lock.lock();
            ready.emplace(i, std::move(r));
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    const auto finish = [&] {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : pool)
            t.join();
    };
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    try {
        for (int i = 0; i < n; ++i) {
            made r;
            {
                std::unique_lock lock(m);
                changed.wait(lock, [&] { return ready.count(i) > 0; });
                r = std::move(ready.at(i));
                ready.erase(i);
                used = i + 1;
            }
            changed.notify_all();
            if (r.error)
                std::rethrow_exception(r.error);
            use(i, std::move(r.item));
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
