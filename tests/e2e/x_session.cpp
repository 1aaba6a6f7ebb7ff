#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/state.h"
#include "app/walk.h"
#include "curve/raster.h"

namespace {

using steady = std::chrono::steady_clock;

double since(steady::time_point t)
{
    return std::chrono::duration<double>(steady::now() - t).count();
}

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// The prompt's glyphs sit in this box: 29 characters of the 9 x 15 font
// from raster position (9, 15), rising above and dipping below it.
bool in_prompt_box(int x, int y)
{
    return x >= 9 && x < 9 + 29 * 9 && y >= 0 && y <= 20;
}

constexpr std::uint32_t yellow = 0xFFFF00;

bool is_grey(std::uint32_t c)
{
    // 0.7 of full scale, 178.5, rounded either way by the driver
    return c == 0xB2B2B2 || c == 0xB3B3B3;
}

}  // namespace

void sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

xvfb::xvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        fail("pipe");
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 1);
        dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        fail("Xvfb did not start (is the xvfb package installed?)");
    name = ":" + number;
}

xvfb::~xvfb()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

viewer::viewer(const std::string& display, const std::string& exe, bool traced,
               std::vector<std::string> extra_env)
{
    char tmpl[] = "/tmp/koch-e2e-XXXXXX";
    if (!mkdtemp(tmpl))
        fail("mkdtemp");
    dir = tmpl;
    const std::string err = dir + "/stderr";
    const std::string trace_file = dir + "/trace";
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        if (traced) {
            setenv("LD_PRELOAD", GL_TRACE_LIB, 1);
            setenv("KOCH_TRACE", trace_file.c_str(), 1);
        }
        for (const std::string& e : extra_env)
            putenv(const_cast<char*>(e.c_str()));
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

viewer::~viewer()
{
    if (running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(dir);
}

bool viewer::running()
{
    if (status != -1)
        return false;
    int st;
    if (waitpid(pid, &st, WNOHANG) == pid) {
        status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return false;
    }
    return true;
}

int viewer::wait_exit(double seconds)
{
    const auto start = steady::now();
    while (running() && since(start) < seconds)
        sleep_ms(20);
    return status;
}

std::string viewer::stderr_text() const
{
    std::ifstream in(dir + "/stderr", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<trace_event> viewer::trace() const
{
    std::vector<trace_event> out;
    std::ifstream in(dir + "/trace");
    trace_event e;
    while (in >> e.ns >> e.what)
        out.push_back(e);
    return out;
}

double viewer::cpu_seconds() const
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // fields after the command's closing parenthesis; utime, stime are 14, 15
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i >= 14)
            ticks += std::stoll(field);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int count(const std::vector<trace_event>& t, const std::string& what)
{
    int n = 0;
    for (const trace_event& e : t)
        n += e.what == what;
    return n;
}

bool wait_finished(const viewer& v, int idle_ons, double seconds)
{
    const auto start = steady::now();
    do {
        const auto t = v.trace();
        if (count(t, "idle_on") >= idle_ons && !t.empty() && t.back().what == "idle_off")
            return true;
        sleep_ms(50);
    } while (since(start) < seconds);
    return false;
}

Display* open_display(const std::string& name)
{
    Display* d = XOpenDisplay(name.c_str());
    if (!d)
        fail("cannot open display " + name);
    return d;
}

Window find_window(Display* d, const char* title, double seconds)
{
    const auto start = steady::now();
    do {
        Window root_return, parent, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n)) {
            for (unsigned i = 0; i < n && !found; ++i) {
                char* name = nullptr;
                if (XFetchName(d, children[i], &name) && name) {
                    if (std::strcmp(name, title) == 0)
                        found = children[i];
                    XFree(name);
                }
            }
            if (children)
                XFree(children);
        }
        if (found)
            return found;
        sleep_ms(50);
    } while (since(start) < seconds);
    return 0;
}

void press(Display* d, Window w, unsigned long keysym, bool shift)
{
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    const KeyCode shift_code = XKeysymToKeycode(d, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(d, keysym);
    if (shift)
        XTestFakeKeyEvent(d, shift_code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(d, shift_code, False, CurrentTime);
    XSync(d, False);
}

picture grab(Display* d, Window w, int width, int height)
{
    XImage* img = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!img)
        fail("XGetImage");
    picture p;
    p.w = width;
    p.h = height;
    p.rgb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
}

void resize_window(Display* d, Window w, int width, int height)
{
    XResizeWindow(d, w, width, height);
    XSync(d, False);
}

std::vector<bool> curve_mask(int preset, int depth)
{
    std::vector<bool> mask(800 * 600);
    apply_preset(preset);
    nn = depth;
    start_walk();
    int px = pixel_x(xa[0]), py = pixel_y(ya[0]);
    walk([&] {
        const int ex = pixel_x(xb[nn]), ey = pixel_y(yb[nn]);
        if (!line_rejected(px, py, ex, ey))
            line_points(px, py, ex, ey, [&](int x, int y) { mask[y * 800 + x] = true; });
        px = ex;
        py = ey;
    });
    return mask;
}

std::string picture_errors(const picture& p, const std::vector<bool>& mask)
{
    std::ostringstream out;
    int errors = 0, grey = 0;
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const std::uint32_t c = p.at(x, y);
            const bool curve = x < 800 && y < 600 && mask[y * 800 + x];
            const bool text = in_prompt_box(x, y) && is_grey(c);
            grey += text;
            const bool ok = text || c == (curve ? yellow : 0);
            if (!ok && errors++ < 5)
                out << "(" << x << "," << y << ") is " << std::hex << c << std::dec
                    << (curve ? ", not yellow; " : ", not black; ");
        }
    }
    if (errors)
        out << errors << " wrong pixels. ";
    if (grey < 200)  // the prompt has several hundred lit pixels
        out << "only " << grey << " grey prompt pixels.";
    return out.str();
}
