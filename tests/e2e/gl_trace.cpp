// Preloaded into the real viewer by the end-to-end tests: timestamps the
// calls that mark the animation's steps, then hands each call on to the
// real library. Lines "<monotonic ns> <event>" go to $KOCH_TRACE.
#include <GL/freeglut.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int trace_fd = -1;

__attribute__((constructor)) void open_trace()
{
    if (const char* path = std::getenv("KOCH_TRACE"))
        trace_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void note(const char* event)
{
    if (trace_fd < 0)
        return;
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld %s\n",
                                t.tv_sec * 1000000000LL + t.tv_nsec, event);
    if (write(trace_fd, line, n) != n)
        trace_fd = -1;
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void glClear(GLbitfield mask)
{
    static auto real = next<void (*)(GLbitfield)>("glClear");
    real(mask);
    note("clear");
}

void glFlush()
{
    static auto real = next<void (*)()>("glFlush");
    real();
    note("flush");
}

void glutIdleFunc(void (*f)())
{
    static auto real = next<void (*)(void (*)())>("glutIdleFunc");
    real(f);
    note(f ? "idle_on" : "idle_off");
}

}  // extern "C"
