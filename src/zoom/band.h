// A frame split into bands of rows, each drawn by its own descent: the
// rows a descent owns, and the work bound that the bands share.
#pragma once

#include <atomic>
#include <cstdint>

namespace zoom {

// Rows top .. bottom - 1 of the picture. A descent of a band cuts every
// part whose disk misses these rows and lights no pixel outside them.
struct band {
    int top = 0, bottom = 0;
};

// The parts the bands of one frame have visited so far, against the
// frame's bound; or likewise the segments that the descents of one trace
// have traced. Each descent adds what it has visited every
// budget_step parts, so that the bands stop soon after their sum passes
// the bound; the frame is complete when the exact sum, added up once
// every band has ended, is within it.
class shared_budget {
public:
    static constexpr std::int64_t budget_step = 256;

    explicit shared_budget(std::int64_t max_parts) : max_(max_parts) {}

    // Adds `parts` more; false once the sum is beyond the bound (0: none).
    bool spend(std::int64_t parts)
    {
        return used_.fetch_add(parts, std::memory_order_relaxed) + parts <= max_ || max_ <= 0;
    }

    // Whether the sum is beyond the bound: a band not yet begun is left out.
    bool passed() const { return max_ > 0 && used_.load(std::memory_order_relaxed) > max_; }

private:
    std::int64_t max_;
    std::atomic<std::int64_t> used_{0};
};

}  // namespace zoom
