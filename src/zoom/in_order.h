// Items made on several threads and used in order: make(i) for i = 0 ..
// n - 1 runs on worker threads, a bounded number of items ahead of the
// one used; use(i, item) runs on the calling thread, i in turn. An
// exception from make or use stops the threads and goes on to the
// caller (make's from item i when i's turn comes).
#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// What in_order's threads share: the next item to make, the items made
// and not yet used, and whether to stop.
template <class Item>
class in_order_queue {
public:
    // An item made, or why it could not be.
    struct made {
        Item item;
        std::exception_ptr error;
    };

    in_order_queue(int n, int ahead) : n_(n), ahead_(std::max(ahead, 1)) {}

    // The next item for a worker to make, once it is at most `ahead`
    // items beyond the one in use; -1 when none is left or all stop.
    int next_to_make()
    {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return stop_ || next_ >= n_ || next_ < used_ + ahead_; });
        if (stop_ || next_ >= n_)
            return -1;
        return next_++;
    }

    void put(int i, made r)
    {
        std::lock_guard lock(m_);
        ready_.emplace(i, std::move(r));
        changed_.notify_all();
    }

    // Item i, once made, out of the queue: from then on it is the one in
    // use, and workers may go on to the items beyond it.
    made take(int i)
    {
        made r;
        {
            std::unique_lock lock(m_);
            changed_.wait(lock, [&] { return ready_.count(i) > 0; });
            r = std::move(ready_.at(i));
            ready_.erase(i);
            used_ = i + 1;
        }
        changed_.notify_all();
        return r;
    }

    void stop()
    {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable changed_;
    std::map<int, made> ready_;
    const int n_, ahead_;
    int next_ = 0, used_ = 0;  // used_: items taken
    bool stop_ = false;
};

// make(i) on `workers` threads of their own (one at least), however few,
// while at most `ahead` items (one at least) beyond the one in use are
// made or in the making; use(i, item) on the calling thread, i in turn.
template <class Item, class Make, class Use>
void in_order_on_workers(int n, int workers, int ahead, Make&& make, Use&& use)
{
    using queue = in_order_queue<Item>;
    queue q(n, ahead);
    const auto work = [&] {
        for (int i = q.next_to_make(); i >= 0; i = q.next_to_make()) {
            typename queue::made r;
            try {
                r.item = make(i);
            } catch (...) {
                r.error = std::current_exception();
            }
            q.put(i, std::move(r));
        }
    };
    std::vector<std::thread> pool;
    const auto finish = [&] {
        q.stop();
        for (std::thread& t : pool)
            t.join();
    };
    try {
        for (int t = 0; t < std::max(workers, 1); ++t)
            pool.emplace_back(work);
        for (int i = 0; i < n; ++i) {
            typename queue::made r = q.take(i);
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

// make(i) on `threads` threads, at most 2 * threads items ahead of the
// one used. One thread: make and use in turn on the calling thread, no
// other thread.
template <class Item, class Make, class Use>
void in_order(int n, int threads, Make&& make, Use&& use)
{
    if (threads <= 1) {
        for (int i = 0; i < n; ++i)
            use(i, make(i));
        return;
    }
    in_order_on_workers<Item>(n, threads, 2 * threads, make, use);
}
