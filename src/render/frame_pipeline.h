// The frames of a video, drawn on every core while the caller writes
// them: frame i is made by make(i) on a worker thread and handed to
// use(i, picture) on the calling thread, in order.
//
// Errors: what make or use throws reaches the caller, in order.
#pragma once

#include <cstddef>
#include <functional>

#include "render/frame.h"

// Makes and uses frames 0 .. count - 1. At most a few frames wait ahead
// of the one being used, so memory stays bounded whatever the count. A
// failure thrown by make(i) is thrown here once frames 0 .. i - 1 are
// used; one thrown by use stops the workers and is thrown on. `workers`
// 0 means one per core.
void make_frames_in_order(int count, const std::function<picture(int)>& make,
                          const std::function<void(int, const picture&)>& use, int workers = 0);

// The workers for frames that take `frame_bytes` each to make, on
// `threads` threads (0: one per core): one a thread, but no more than
// keep the frames in flight, 2 a worker (the one being used among them),
// within frames_in_flight_bytes; 1 at least.
int frame_workers(int threads, std::size_t frame_bytes);
