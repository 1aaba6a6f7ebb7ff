// The end-to-end tests' view of the real program: a private Xvfb, the
// viewer started on it, its window found by title, keys sent through
// XTEST, pixels read back, and the step trace that gl_trace writes.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A private X server (24-bit) on a free display; killed on destruction,
// and by the kernel should the test process die first.
struct xvfb {
    xvfb();
    ~xvfb();
    pid_t pid = -1;
    std::string name;  // ":N"
};

struct trace_event {
    long long ns;       // CLOCK_MONOTONIC
    std::string what;   // clear, flush, idle_on, idle_off
};

// The viewer running on a display, with its stderr and step trace kept
// in files of a private folder.
struct viewer {
    viewer(const std::string& display, const std::string& exe, bool traced = true,
           std::vector<std::string> extra_env = {});
    ~viewer();
    int wait_exit(double seconds);  // exit status, -1 if still running then
    bool running();
    std::string stderr_text() const;
    std::vector<trace_event> trace() const;
    double cpu_seconds() const;  // user + system time so far
    pid_t pid = -1;
    int status = -1;
    std::string dir;
};

// Has the viewer, since `idle_ons` registrations of its idle callback,
// unregistered it again (the animation is over)? Waits up to `seconds`.
bool wait_finished(const viewer& v, int idle_ons, double seconds);
int count(const std::vector<trace_event>& t, const std::string& what);

struct picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * w + x]; }
};

Display* open_display(const std::string& name);
Window find_window(Display* d, const char* title, double seconds);
void press(Display* d, Window w, unsigned long keysym, bool shift = false);
picture grab(Display* d, Window w, int width, int height);
void resize_window(Display* d, Window w, int width, int height);

// The pixels that the viewer's pass sets for a preset at a depth,
// computed with the viewer's own walk and the rasterizer, not with GL.
std::vector<bool> curve_mask(int preset, int depth);

// Empty when the picture is exactly the curve of `mask` in yellow, the
// grey prompt in its top-left box, black elsewhere (beyond 800 x 600 too).
std::string picture_errors(const picture& p, const std::vector<bool>& mask);

void sleep_ms(int ms);
